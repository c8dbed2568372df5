/*
 * Drives the chat window in comments mode on the real web engine against a loopback site, and
 * checks the rendered page by running scripts inside it. Each test registers answers keyed by
 * continuation token on a StandInCommentsSite and serves them on a LoopbackSite. It then builds a
 * chat window, either through the drawer controller or through CommentsEngineRig, and loads the
 * ended video. pageAnswer asks the page once and waits for the reply. untilPageSays keeps asking,
 * one script at a time, until the reply equals the expected value. ThemeCenter's shared palette is
 * changed only through CommentsTheme, which puts the previous palette back when the test ends.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ChatWindowRig.h"
#include "DrawerFakes.h"
#include "LoopbackSite.h"
#include "StandInChatPage.h"
#include "StandInComments.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneUI/AppModel/ThemeCenter.h"
#include "TelvaneUI/Support/Pictures.h"
#include "TelvaneUI/Web/Engine/EngineWebView.h"
#include "TestSupport.h"

namespace telvane::test {
namespace {

using Mode = PipChatDock::Mode;

const std::string endedVideo = "abcdefghijk";
// The first continuation token for the ended video, as CommentsFeed builds it. It is dereferenced
// without a check, so it assumes initialContinuation yields a value for this id.
const std::string endedFirstToken = *CommentsFeed::initialContinuation(endedVideo);
// The recorded file that the first test serves as the answer to the "NEXT" token.
const char* const recordedNextAnswer = "next/np_next_video_unlisted_tjz2u2DiveM_2026-06.mock.json";

using ViewOf = std::function<WebView*()>;

// The page's answer to an expression; null when it threw or the page went.
Json pageAnswer(const ViewOf& view, const QString& expression) {
    // The view is fetched again on each call, so a view that has gone away reads as null and gives
    // null Json.
    WebView* shown = view();
    if (!shown) return Json();
    // The slot is shared with the callback, so a reply that arrives after waitUntil gives up still
    // writes into live storage rather than a dead stack frame.
    auto answer = std::make_shared<std::optional<WebScriptResult>>();
    shown->runScript(expression, [answer](const WebScriptResult& result) { *answer = result; });
    // The timeout result is ignored here; a reply that never came falls through to the has_value
    // check below.
    waitUntil([&] { return answer->has_value(); });
    // An exception or any other non-value kind is treated the same as no reply at all.
    if (!answer->has_value() || (*answer)->kind != WebScriptResult::Kind::value) return Json();
    return (*answer)->value;
}

// Asks again until the page answers `expected`.
bool untilPageSays(const ViewOf& view, const QString& expression, const Json& expected, int deadlineMs = 20000) {
    // Both flags are shared with the script callback, which can outlive this call.
    auto asking = std::make_shared<bool>(false);
    auto answered = std::make_shared<bool>(false);
    return waitUntil(
        [&] {
            WebView* shown = view();
            // Only one script is in flight at a time. A new question is asked only after the last
            // reply came back without a match. The view is read on every poll, so this also works
            // when the view appears late.
            if (!*asking && !*answered && shown) {
                *asking = true;
                // expected is captured by value because the callback may run after this function
                // has returned.
                shown->runScript(expression, [asking, answered, expected](const WebScriptResult& r) {
                    *asking = false;
                    *answered = r.kind == WebScriptResult::Kind::value && r.value == expected;
                });
            }
            // A reply that does not match clears asking and leaves answered false, so the next
            // poll asks again; only a matching reply ends the wait.
            return *answered;
        },
        deadlineMs);
}

// A chat window in comments mode on the real engine, its comments from a loopback site.
struct CommentsEngineRig {
    // A frameless tool window that stands in for the player the chat panel attaches to.
    QWidget player{nullptr, Qt::Tool | Qt::FramelessWindowHint};
    std::unique_ptr<ChatWindow> chat = std::make_unique<ChatWindow>(Mode::comments);

    // The site, scripts, motion setting and view factory are all set before attach, which makes
    // the web view and places the panel.
    explicit CommentsEngineRig(const std::string& origin) {
        chat->site = PlayerSite(standInOrigins(origin));
        chat->scripts = &programScripts();
        chat->reducesMotion = [] { return true; };
        chat->makeView = [] { return EngineWebView::make(); };
        // The player sits at x 200, width 400. The chat frame starts at 600, right at the player's
        // edge, and has the same y and height 620.
        player.setGeometry(Screens::toQt(Screens::space(), {200, 300, 400, 620}));
        player.show();
        const Rect frame{600, 300, 394, 620};
        chat->attach(new ChatPanel(&player), chat->makeWebView({frame.width, frame.height}), &player, frame);
    }
    // The chat is torn down before it is freed. Deferred deletes are then flushed so that widgets
    // released with deleteLater are gone before the next case starts.
    ~CommentsEngineRig() {
        chat->tearDown();
        chat.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ViewOf view() const {
        // The function captures this, so it must not be called after the rig is destroyed.
        return [this] { return chat->web.get(); };
    }
};

// The theme for one test, the one before restored after.
class CommentsTheme {
public:
    // The current palette is saved before the new one is set, so the destructor can restore it.
    explicit CommentsTheme(const ThemePalette& palette) : before_(ThemeCenter::shared().palette()) {
        ThemeCenter::shared().setPalette(palette);
    }
    ~CommentsTheme() { ThemeCenter::shared().setPalette(before_); }
    // Copying is removed, so the old palette is restored exactly once.
    CommentsTheme(const CommentsTheme&) = delete;
    CommentsTheme& operator=(const CommentsTheme&) = delete;

private:
    ThemePalette before_;
};

// Markup that would set document.title if the comment text were parsed as HTML. The tests expect
// it back as plain textContent and expect the title to stay empty.
const char* const hostileText =
    "<script>document.title='from a comment'</script><img src=x onerror=\"document.title='from an image'\">";

// The drawer opens on a live chat page, then the broadcast ends and the same drawer switches to
// comments. The first answer holds three comments and the continuation "NEXT". Clicking the more
// button then fetches the recorded page.
TEST(CommentsEngine, ABroadcastThatEndsTurnsItsLiveChatIntoItsComments) {
    LoopbackSite site;
    serveStandInChatPage(site);
    StandInCommentsSite comments;
    comments.answer(
        endedFirstToken,
        standInCommentsAnswer({{"Mira", "what a finish"}, {"tobi_k", hostileText}, {"Ana Lúcia", "see you next week"}},
                              "NEXT", "3 Comments"));
    // The further page is a recorded answer of the site: readable, nothing more to show.
    comments.answer("NEXT", mockBody(recordedNextAnswer));
    // All answers are registered before serve, and the site starts only after that.
    comments.serve(site);
    site.start();

    FakeDrawerHost host;
    host.video = endedVideo;
    host.player.show();
    auto bar = std::make_shared<FakeBarRecord>();
    // Every chat window the controller makes gets the same settings that CommentsEngineRig uses.
    PipChatDrawerController drawer(PipChatDrawerController::chatWindows([&](ChatWindow& chat) {
                                       chat.site = PlayerSite(standInOrigins(site.origin()));
                                       chat.scripts = &programScripts();
                                       chat.reducesMotion = [] { return true; };
                                       chat.makeView = [] { return EngineWebView::make(); };
                                   }),
                                   [bar] { return std::make_unique<FakeDrawerBar>(bar); });
    drawer.setHost(&host);
    // Goes through drawer.chat() on each call, so it gives null while the drawer has no chat.
    const ViewOf view = [&]() -> WebView* { return drawer.chat() ? drawer.chat()->webView() : nullptr; };

    LogCapture log;
    drawer.toggle();
    ASSERT_NE(drawer.chat(), nullptr);
    // The live chat app must exist first, so the switch to comments starts from a loaded live
    // page.
    ASSERT_TRUE(untilPageSays(view, QStringLiteral("document.querySelector('yt-live-chat-app') !== null"), true));

    drawer.broadcastEnded("the poll says the broadcast is over");
    EXPECT_TRUE(host.state.commentsMode());
    EXPECT_EQ(drawer.chat()->mode(), Mode::comments);
    ASSERT_TRUE(untilPageSays(view, QStringLiteral("document.querySelectorAll('.c').length"), 3));
    EXPECT_TRUE(log.contains("the live chat becomes the comments"));
    // Only the first token has been asked for; "NEXT" is requested only after the button is
    // clicked.
    EXPECT_EQ(comments.tokensAsked(), std::vector<std::string>{endedFirstToken});
    EXPECT_EQ(pageAnswer(view, QStringLiteral("document.querySelector('yt-live-chat-app') === null")), true);
    EXPECT_EQ(pageAnswer(view, QStringLiteral("document.querySelector('.head').textContent")), "3 Comments");
    EXPECT_EQ(pageAnswer(view, QStringLiteral("document.querySelectorAll('.who')[2].textContent")), "Ana Lúcia");
    // A comment's markup is its text: shown as written, never run.
    EXPECT_EQ(pageAnswer(view, QStringLiteral("document.querySelectorAll('.t')[1].textContent")), hostileText);
    // The sum is 1, so neither the script element nor the img element in hostileText became a node
    // in the document.
    EXPECT_EQ(pageAnswer(view, QStringLiteral("document.scripts.length + document.images.length")), 1);
    // An empty title shows that neither the script body nor the onerror handler ran.
    EXPECT_EQ(pageAnswer(view, QStringLiteral("document.title")), "");

    // The page's own script runs under its policy: the button asks for more.
    EXPECT_EQ(pageAnswer(view, QStringLiteral("var m=document.getElementById('more');m.click();m.textContent")),
              "Loading…");
    // The button has gone and the count is still 3, so the recorded page added no comments and
    // offered no further page.
    ASSERT_TRUE(untilPageSays(
        view, QStringLiteral("document.getElementById('more') === null && document.querySelectorAll('.c').length"), 3));
    EXPECT_EQ(comments.tokensAsked(), (std::vector<std::string>{endedFirstToken, "NEXT"}));
    // The head line follows the page just received, which had none.
    EXPECT_EQ(pageAnswer(view, QStringLiteral("document.querySelector('.head') === null")), true);

    // The host is detached first, then the drawer is torn down and deferred deletes are flushed,
    // and only after that is the site stopped.
    drawer.setHost(nullptr);
    drawer.tearDown();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    site.stop();
}

// An inline script the page did not bring: it would retitle the page at once.
const QString injectedScript = QStringLiteral(
    "var s=document.createElement('script');s.textContent=\"document.title='injected'\";"
    "document.body.appendChild(s);document.title");

TEST(CommentsEngine, ThePolicyRunsOnlyThePagesOwnScriptInMemoryOrServed) {
    // Each case gets its own site, rig and log. The small page is expected to load from a data:
    // address; the large one is served under the telvane-doc scheme.
    struct Case {
        const char* name;
        int count;
        std::size_t length;  // of each comment's text, at least
        const char* scheme;  // of the page's address
    };
    const Case cases[] = {
        {"three comments, loaded from memory", 3, 0, "data"},
        // Some 2.5 MB of page: more than an in-memory load takes.
        {"500 long comments, served", 500, 5000, "telvane-doc"},
    };
    for (const auto& c : cases) {
        LoopbackSite site;
        StandInCommentsSite comments;
        auto list = numberedComments(c.count, 0, c.length);
        // The first comment carries the hostile markup, so the '.t' query below finds it.
        list.front().text = hostileText;
        // Only the first token is answered. The request for "NEXT" finds nothing, and the page
        // must show its failure note.
        comments.answer(endedFirstToken, standInCommentsAnswer(list, "NEXT", "Many comments"));
        comments.serve(site);
        site.start();
        CommentsEngineRig rig(site.origin());
        LogCapture log;
        rig.chat->load(endedVideo, Mode::comments);
        // Laying out 2.5 MB of text takes the renderer 20 s and more on a loaded
        // machine; the wait only guards against a hang.
        ASSERT_TRUE(
            untilPageSays(rig.view(), QStringLiteral("document.querySelectorAll('.c').length"), c.count, 180000))
            << c.name << "; the drawer logged: " << ::testing::PrintToString(log.messages("chat"));
        // The drawer logs the number of comments it rendered, and that count must match the case.
        EXPECT_TRUE(log.contains("comments drawer: rendered " + std::to_string(c.count) + " comments")) << c.name;
        EXPECT_EQ(rig.chat->web->url().scheme(), QLatin1String(c.scheme)) << c.name;
        EXPECT_EQ(pageAnswer(rig.view(), QStringLiteral("document.querySelector('.t').textContent")), hostileText)
            << c.name;
        // injectedScript appends its script and then reads the title. An empty string means the
        // inline script was not run.
        EXPECT_EQ(pageAnswer(rig.view(), injectedScript), "") << c.name;
        EXPECT_EQ(pageAnswer(rig.view(), QStringLiteral("document.title")), "") << c.name;
        EXPECT_EQ(
            pageAnswer(rig.view(), QStringLiteral("var m=document.getElementById('more');m.click();m.textContent")),
            "Loading…")
            << c.name;
        // The further page has no answer: the failure note ends the paging.
        ASSERT_TRUE(untilPageSays(rig.view(), QStringLiteral("document.querySelector('.note').textContent"),
                                  "Comments unavailable"))
            << c.name;
        EXPECT_EQ(comments.tokensAsked(), (std::vector<std::string>{endedFirstToken, "NEXT"})) << c.name;
        // The site stops before the rig, which is declared after it, is destroyed at the end of
        // the iteration.
        site.stop();
    }
}

// Renders four comments in each of the ember and paper themes. It checks that the first avatar's
// placeholder circle shows the theme's colour in a grab of the panel, and saves each grab as a
// picture.
TEST(CommentsEngine, TheCommentsColumnInBothThemes) {
    std::vector<StandInComment> list{
        {"Channel owner", "Thanks for watching! The full set list is in the description.", std::nullopt, "1 day ago",
         "2.4K", "38", true, true},
        {"Grzegorz",
         "This was one of the best streams in a long time. The way the second half built up slowly, "
         "with the long quiet stretch before the finale, made the ending land so much harder than I expected. "
         "I stayed up far too late for this and I regret nothing; the chat was great company as well, and "
         "the sound was clean all the way through.\nSee you all next week.",
         std::nullopt, "20 hours ago", "311", "1"},
        {"ひかり", "Full replay here \xF0\x9F\x8E\xAC https://www.example.com/replay?t=42 \xE2\x80\x94 thanks!",
         std::nullopt, "5 hours ago", "18", ""},
        {"deltaFox", "first time catching this live \xF0\x9F\x8E\x89", std::nullopt, "3 hours ago", "", ""},
    };
    LoopbackSite site;
    StandInCommentsSite comments;
    comments.answer(endedFirstToken, standInCommentsAnswer(list, "NEXT", "1,204 Comments"));
    comments.serve(site);
    site.start();
    // Each entry holds a name, a palette and the placeholder colour expected in that palette.
    for (const auto& [name, palette, placeholder] :
         {std::tuple{"ember", ThemePalette::ember, QColor(0x27, 0x27, 0x27)},
          std::tuple{"paper", ThemePalette::paper, QColor(0xe5, 0xe5, 0xe5)}}) {
        // The theme is declared before the rig, so the rig is destroyed first and the palette is
        // restored after it.
        const CommentsTheme theme(palette);
        CommentsEngineRig rig(site.origin());
        rig.chat->load(endedVideo, Mode::comments);
        ASSERT_TRUE(untilPageSays(rig.view(), QStringLiteral("document.querySelectorAll('.c').length"), 4)) << name;
        // The first avatar's placeholder circle, once the engine has shown the page.
        const Json centre = pageAnswer(
            rig.view(),
            QStringLiteral(
                "var r=document.querySelector('.av').getBoundingClientRect();[r.x+r.width/2,r.y+r.height/2]"));
        ASSERT_TRUE(centre.is_array()) << name;
        // The CSS centre, cut to whole numbers, is used directly as a pixel position in the panel
        // grab.
        const QPoint at(static_cast<int>(centre[0].get<double>()), static_cast<int>(centre[1].get<double>()));
        QImage picture;
        // The panel is grabbed again until the pixel is within 6 of the expected colour, summed
        // over the three channels. For example, (0x29, 0x27, 0x26) against ember's (0x27, 0x27,
        // 0x27) gives 2 + 0 + 1 = 3, which passes.
        const bool shown = waitUntil([&] {
            picture = rig.chat->panel->grab().toImage();
            const QColor pixel = picture.pixelColor(at);
            return std::abs(pixel.red() - placeholder.red()) + std::abs(pixel.green() - placeholder.green()) +
                       std::abs(pixel.blue() - placeholder.blue()) <=
                   6;
        });
        EXPECT_TRUE(shown) << name;
        // Fails when the whole grab is a single colour.
        EXPECT_FALSE(isOneColour(picture)) << name;
        EXPECT_TRUE(savePicture(std::string("comments-column-") + name, picture)) << name;
    }
    site.stop();
}

}  // namespace
}  // namespace telvane::test
