/*
 * Tests the comments mode of ChatWindow's drawer: showing the first page, paging on
 * "comments:more" messages, failures, dropping answers that arrive too late, following theme
 * changes, and reloading a live chat that was hidden for a while. CommentsRig replaces the network
 * fetch with a map of answers keyed by continuation token and queues the off-thread work instead
 * of running it, so each test decides when fetches run; runFetches then runs them and delivers the
 * results posted back to the GUI thread. The checks read the HTML documents loaded into the fake
 * view and the log lines. DarkRig hides and shows the panel while advancing the rig's clock.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ChatWindowRig.h"
#include "StandInComments.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneUI/AppModel/ThemeCenter.h"
#include "TestSupport.h"

namespace telvane::test {
namespace {

using Mode = PipChatDock::Mode;

// initialContinuation accepts this id; "bad id!" below gets no token.
const std::string commentsVideo = "abcdefghijk";
// Dereferenced without a check, so commentsVideo must yield a token; the first fetch asks for this
// one.
const std::string firstToken = *CommentsFeed::initialContinuation(commentsVideo);

// A chat over a fake view whose comments come from answers the test gives,
// fetched when the test lets the waiting fetches run.
struct CommentsRig {
    ChatRig rig;
    // A token with no entry makes the fetcher fail with "no answer for " and the token, which the
    // chat logs as a failed fetch.
    std::map<std::string, ChatWindow::CommentsAnswer> answers;  // by continuation token
    std::vector<std::string> asked;
    // Work handed to runOffThread waits here, so a test can act between a request and its outcome.
    std::vector<std::function<void()>> waiting;

    explicit CommentsRig(Mode mode = Mode::comments) : rig(mode) {
        // The stop_token is ignored, so a cancelled fetch still runs and records its token;
        // dropping its result is left to the chat.
        rig.chat->fetcher = [this](const InnertubeRequest& request, std::stop_token) -> ChatWindow::CommentsAnswer {
            const std::string token = request.body.value("continuation", std::string());
            asked.push_back(token);
            const auto found = answers.find(token);
            if (found == answers.end()) return std::unexpected("no answer for " + token);
            return found->second;
        };
        rig.chat->runOffThread = [this](std::function<void()> work) { waiting.push_back(std::move(work)); };
    }

    // The fetches waiting run, oldest first, and their outcomes arrive.
    void runFetches() {
        // exchange empties waiting before the loop, so work queued while these run waits for the
        // next call.
        for (auto& work : std::exchange(waiting, {})) work();
        // Outcomes posted back to the GUI thread arrive only here.
        QCoreApplication::sendPostedEvents();
    }
    void loadComments() { rig.chat->load(commentsVideo, Mode::comments); }
    int documents() const { return static_cast<int>(rig.view->htmlLoads().size()); }
    // The most recently loaded HTML, or an empty string before any load.
    std::string shown() const {
        return rig.view->htmlLoads().isEmpty() ? std::string() : rig.view->htmlLoads().back().toStdString();
    }
    bool shows(const std::string& part) const { return shown().find(part) != std::string::npos; }
    void askForMore() { rig.post("comments:more"); }
};

// A page of count numbered comments starting at number first, built as a first page only when
// first is 0; next is the token of the following page, none on the last. For example, pageOf(200,
// 200, "P2") holds Viewer 200 to Viewer 399.
std::string pageOf(int count, int first, std::optional<std::string> next, std::optional<std::string> label = {}) {
    return standInCommentsAnswer(numberedComments(count, first), next, label, first == 0);
}

TEST(ChatCommentsMode, TheFirstPageShowsLoadingThenTheComments) {
    CommentsRig c;
    c.answers[firstToken] = pageOf(3, 0, "NEXT", "3 Comments");
    LogCapture log;
    c.loadComments();
    EXPECT_EQ(c.rig.chat->showing, commentsVideo);
    ASSERT_EQ(c.documents(), 1);
    // A loading note is shown at once, before the fetch runs.
    EXPECT_TRUE(c.shows("<div class=\"note\">Loading comments…</div>"));
    EXPECT_TRUE(log.contains("comments drawer: fetch begun for abcdefghijk"));
    // The answer is read off the GUI thread; nothing shows before it arrives.
    ASSERT_EQ(c.waiting.size(), 1u);
    // The fetch is queued but has not run, so no token has been asked for yet.
    EXPECT_TRUE(c.asked.empty());

    c.runFetches();
    EXPECT_EQ(c.asked, std::vector<std::string>{firstToken});
    ASSERT_EQ(c.documents(), 2);
    EXPECT_TRUE(c.shows("<div class=\"head\">3 Comments</div>"));
    EXPECT_TRUE(c.shows("Viewer 2"));
    // The answer carried a next token, so a More button is drawn.
    EXPECT_TRUE(c.shows("<button class=\"more\" id=\"more\">More comments</button>"));
    EXPECT_TRUE(c.shows("script-src " + ChatWindow::commentsScriptHash() + ";"));
    EXPECT_TRUE(log.contains("comments drawer: rendered 3 comments for abcdefghijk"));
    // The next token is kept for the next ask.
    EXPECT_EQ(c.rig.chat->comments.continuation(), "NEXT");
}

TEST(ChatCommentsMode, WhatCannotBeShownSaysCommentsUnavailable) {
    struct Case {
        const char* name;
        std::string videoId;
        std::optional<ChatWindow::CommentsAnswer> answer;  // none: no request is made
        const char* logged;
        const char* shown;
    };
    // The size limit is checked first: one byte over maxAnswerBytes is rejected as oversized,
    // while exactly maxAnswerBytes passes and then fails to parse.
    const Case cases[] = {
        {"an id without a token", "bad id!", std::nullopt, "fetch failed for bad id!: noRequest",
         "Comments unavailable"},
        {"a transport failure", commentsVideo, std::unexpected(std::string("HTTP status 500")),
         "fetch failed for abcdefghijk: HTTP status 500", "Comments unavailable"},
        {"an unreadable answer", commentsVideo, std::string("<html>busy</html>"),
         "fetch failed for abcdefghijk: unparsable", "Comments unavailable"},
        {"an answer above 8 MiB", commentsVideo, std::string(ChatComments::maxAnswerBytes + 1, ' '),
         "fetch failed for abcdefghijk: oversized", "Comments unavailable"},
        // Exactly 8 MiB is read (and is no answer).
        {"an answer of 8 MiB", commentsVideo, std::string(ChatComments::maxAnswerBytes, ' '),
         "fetch failed for abcdefghijk: unparsable", "Comments unavailable"},
        {"a recorded answer without comments", commentsVideo,
         mockBody("next/np_next_video_unlisted_tjz2u2DiveM_2026-06.mock.json"),
         "comments drawer: rendered 0 comments for abcdefghijk", "No comments to show"},
    };
    for (const auto& t : cases) {
        CommentsRig c;
        if (t.answer) c.answers[firstToken] = *t.answer;
        LogCapture log;
        c.rig.chat->load(t.videoId, Mode::comments);
        // An id without a token fails before any work is queued; every other case queues one
        // fetch.
        EXPECT_EQ(c.waiting.size(), t.answer ? 1u : 0u) << t.name;
        c.runFetches();
        EXPECT_TRUE(log.contains(t.logged)) << t.name;
        EXPECT_TRUE(c.shows(t.shown)) << t.name;
        // None of these outcomes draws a More button.
        EXPECT_FALSE(c.shows("id=\"more\"")) << t.name;
    }
}

TEST(ChatCommentsMode, FurtherPagesAppendAndKeepTheLast500) {
    CommentsRig c;
    // 200 + 200 + 150 = 550 comments over three pages; only the first page carries the "1,000
    // Comments" label.
    c.answers[firstToken] = pageOf(200, 0, "P1", "1,000 Comments");
    c.answers["P1"] = pageOf(200, 200, "P2");
    c.answers["P2"] = pageOf(150, 400, std::nullopt);
    LogCapture log;
    c.loadComments();
    c.runFetches();
    c.askForMore();
    EXPECT_TRUE(log.contains("comments drawer: fetch begun for abcdefghijk (more)"));
    c.runFetches();
    // 200 + 200 so far, under the cap of 500.
    EXPECT_TRUE(log.contains("rendered 400 comments"));
    // The head line follows the page just received, which had none.
    EXPECT_FALSE(c.shows("class=\"head\""));
    c.askForMore();
    c.runFetches();
    // Each token was asked for once, in paging order.
    EXPECT_EQ(c.asked, (std::vector<std::string>{firstToken, "P1", "P2"}));
    EXPECT_TRUE(log.contains("comments drawer: rendered 500 comments for abcdefghijk"));
    const auto& kept = c.rig.chat->comments.comments();
    // Of the 550 received, the oldest 50 (Viewer 0 to Viewer 49) were dropped, leaving Viewer 50
    // to Viewer 549.
    ASSERT_EQ(kept.size(), 500u);
    EXPECT_EQ(kept.front().author, "Viewer 50");
    EXPECT_EQ(kept.back().author, "Viewer 549");
    EXPECT_FALSE(c.shows(">Viewer 49<"));
    EXPECT_TRUE(c.shows(">Viewer 50<"));
    // The last page: no button, and a further ask does nothing.
    EXPECT_FALSE(c.shows("id=\"more\""));
    c.askForMore();
    // With no next token, a further ask queues no fetch.
    EXPECT_TRUE(c.waiting.empty());
}

TEST(ChatCommentsMode, OfTwoAsksForMoreOnlyTheSecondIsShown) {
    CommentsRig c;
    c.answers[firstToken] = pageOf(3, 0, "NEXT");
    c.answers["NEXT"] = pageOf(2, 3, std::nullopt);
    c.loadComments();
    c.runFetches();
    const int before = c.documents();
    LogCapture log;
    c.askForMore();
    c.askForMore();
    // Each ask queued a fetch; the second cancels the first, whose result is dropped when it
    // arrives.
    ASSERT_EQ(c.waiting.size(), 2u);
    c.runFetches();
    // Both asked for the same page; the first was cancelled by the second.
    EXPECT_EQ(c.asked, (std::vector<std::string>{firstToken, "NEXT", "NEXT"}));
    // Only one new document: the cancelled fetch renders nothing.
    EXPECT_EQ(c.documents(), before + 1);
    const auto lines = log.messages("chat");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("rendered") != std::string::npos; }),
              1);
    // 3 + 2 = 5, appended once.
    EXPECT_TRUE(log.contains("rendered 5 comments"));
}

TEST(ChatCommentsMode, AFailedFurtherPageEndsPagingButKeepsTheComments) {
    CommentsRig c;
    c.answers[firstToken] = pageOf(3, 0, "NEXT");
    c.loadComments();
    c.runFetches();
    LogCapture log;
    c.askForMore();
    c.runFetches();
    // "NEXT" has no answer in the map, so the fetcher fails with that text.
    EXPECT_TRUE(log.contains("fetch failed for abcdefghijk: no answer for NEXT"));
    EXPECT_TRUE(c.shows("Comments unavailable"));
    // The failure page replaces the list, so Viewer 0 is no longer shown although the three
    // comments are still held.
    EXPECT_FALSE(c.shows("Viewer 0"));
    EXPECT_EQ(c.rig.chat->comments.comments().size(), 3u);
}

TEST(ChatCommentsMode, AnAnswerOvertakenByALiveChatOrATearDownIsDropped) {
    struct Case {
        const char* name;
        std::function<void(ChatWindow&)> overtake;
    };
    // Each case changes what the chat shows after the first fetch was queued but before it runs.
    const Case cases[] = {
        {"switched to the live chat", [](ChatWindow& chat) { chat.reload(commentsVideo, Mode::liveChat); }},
        {"a new first load", [](ChatWindow& chat) { chat.load("zyxwvutsrqp", Mode::comments); }},
        {"torn down", [](ChatWindow& chat) { chat.tearDown(); }},
    };
    for (const auto& t : cases) {
        CommentsRig c;
        c.answers[firstToken] = pageOf(3, 0, "NEXT");
        c.loadComments();
        // The overtake comes before runFetches, so the old answer arrives after it.
        t.overtake(*c.rig.chat);
        LogCapture log;
        c.runFetches();
        // Neither the success nor the failure of the old fetch is reported or shown.
        EXPECT_FALSE(log.contains("rendered 3 comments")) << t.name;
        EXPECT_FALSE(log.contains("fetch failed for abcdefghijk")) << t.name;
        EXPECT_FALSE(c.shows("Viewer 0")) << t.name;
    }
}

TEST(ChatCommentsMode, OnlyTheShownCommentsPageAsksForMore) {
    struct Case {
        const char* name;
        Mode mode;
        Json body;
        bool fromOtherView;
    };
    const Case cases[] = {
        {"the comments page", Mode::comments, Json("comments:more"), false},
        {"the live chat", Mode::liveChat, Json("comments:more"), false},
        {"a view no longer shown", Mode::comments, Json("comments:more"), true},
        {"another text", Mode::comments, Json("comments:less"), false},
        {"not text", Mode::comments, Json::array({"comments:more"}), false},
    };
    for (const auto& t : cases) {
        CommentsRig c;
        c.answers[firstToken] = pageOf(3, 0, "NEXT");
        c.loadComments();
        c.runFetches();
        FakeWebView* shown = c.rig.view;
        // A second view of the same chat, not the one it shows.
        const auto other = c.rig.chat->makeWebView({100, 100});
        FakeWebView* from = t.fromOtherView ? c.rig.view : shown;
        // The mode is set directly, so the message arrives in that mode without a reload.
        c.rig.chat->mode = t.mode;
        from->post(QString::fromLatin1(ChatWindow::messageHandlerName), t.body,
                   QUrl(QStringLiteral("http://127.0.0.1:8123")));
        // A fetch is expected only for the exact string "comments:more", in comments mode, from
        // the view the chat shows.
        const bool asked = t.mode == Mode::comments && !t.fromOtherView && t.body.is_string() &&
                           t.body.get<std::string>() == "comments:more";
        EXPECT_EQ(c.waiting.size(), asked ? 1u : 0u) << t.name;
    }
}

TEST(ChatCommentsMode, TheShownPageFollowsTheThemesLook) {
    // The theme is shared across tests, so it is saved here and restored at the end.
    const ThemePalette before = ThemeCenter::shared().palette();
    ThemeCenter::shared().setPalette(ThemePalette::ember);
    CommentsRig c;
    c.answers[firstToken] = pageOf(3, 0, "NEXT", "3 Comments");
    // After followTheme the chat reacts to palette changes.
    c.rig.chat->followTheme();
    c.loadComments();
    c.runFetches();
    const int shown = c.documents();
    // ember is a dark palette, so the first page is built dark.
    EXPECT_TRUE(c.shows("color-scheme:dark"));
    struct Step {
        const ThemePalette* palette;
        bool rebuilt;
        const char* scheme;
    };
    // Only a change between light and dark rebuilds the page: paper after paper, and slate after
    // midnight, add no document.
    const Step steps[] = {
        {&ThemePalette::paper, true, "color-scheme:light"},
        {&ThemePalette::paper, false, "color-scheme:light"},
        {&ThemePalette::midnight, true, "color-scheme:dark"},
        {&ThemePalette::slate, false, "color-scheme:dark"},
    };
    int documents = shown;
    for (const auto& step : steps) {
        ThemeCenter::shared().setPalette(*step.palette);
        if (step.rebuilt) ++documents;
        EXPECT_EQ(c.documents(), documents) << step.scheme;
        EXPECT_TRUE(c.shows(step.scheme));
        // The same page: its comments and its button.
        EXPECT_TRUE(c.shows(">Viewer 2<"));
        EXPECT_TRUE(c.shows("id=\"more\""));
    }
    // No scripts ran in the view, so a palette change within the same scheme left the page as it
    // was.
    EXPECT_TRUE(c.rig.view->scriptsRun().isEmpty());
    // Puts back the palette saved at the start, for the tests that follow.
    ThemeCenter::shared().setPalette(before);
}

// A live chat beside a player, hidden and shown again.
struct DarkRig {
    // Starts in live chat mode.
    CommentsRig c{Mode::liveChat};
    ChatWindow& chat() { return *c.rig.chat; }

    DarkRig() { c.rig.load(); }
    // processEvents handles pending events such as the panel's show and hide; sendPostedEvents
    // delivers posted ones.
    void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
    void hideFor(double seconds) {
        chat().panel->hide();
        settle();
        // The clock moves only while the panel is hidden, so the time dark is exactly seconds by
        // the rig's clock.
        c.rig.clock->advance(seconds);
        chat().panel->show();
        // Shown, then exposed: the check that finds it visible clears the record.
        waitUntil([&] { return chat().isDrawerVisible() && !chat().darkSince; }, 5000);
        // Lets whatever the visibility check posted, such as a reload, take effect before the test
        // reads the view.
        settle();
    }
};

TEST(ChatCommentsMode, ALiveChatDarkForThirtySecondsReloadsOnceWhenSeenAgain) {
    struct Case {
        const char* name;
        double seconds;
        std::function<void(DarkRig&)> before;
        bool reloads;
    };
    // Only a live chat seen again after 30 s or more reloads, and only on the live chat page or
    // its replay; comments mode, a parked chat or a page elsewhere never reloads.
    const Case cases[] = {
        {"29 s", 29, {}, false},
        {"30 s", 30, {}, true},
        {"an hour", 3600, {}, true},
        {"parked", 60, [](DarkRig& d) { d.chat().markParked(); }, false},
        {"comments", 60, [](DarkRig& d) { d.chat().mode = Mode::comments; }, false},
        {"a page elsewhere", 60,
         [](DarkRig& d) { d.c.rig.view->commit(QUrl(QStringLiteral("http://127.0.0.1:8123/somewhere"))); }, false},
        {"the chat replay", 60,
         [](DarkRig& d) { d.c.rig.view->commit(QUrl(QStringLiteral("http://127.0.0.1:8123/live_chat_replay?v=x"))); },
         true},
    };
    for (const auto& t : cases) {
        DarkRig d;
        d.settle();
        if (t.before) t.before(d);
        // A reload shows up as a further stop of the view.
        const int stops = d.c.rig.view->stops();
        LogCapture log;
        d.hideFor(t.seconds);
        EXPECT_EQ(d.c.rig.view->stops() > stops, t.reloads) << t.name;
        // The log gives whole seconds, so the case's seconds are cut to an int.
        EXPECT_EQ(log.contains("chat drawer was dark for " + std::to_string(static_cast<int>(t.seconds)) +
                               "s — reloading abcdefghijk"),
                  t.reloads)
            << t.name;
        // Once the drawer is seen again, the dark record is cleared whether or not it reloaded.
        EXPECT_FALSE(d.chat().darkSince) << t.name;
        // Seen again without going dark, it does not reload a second time.
        const int after = d.c.rig.view->stops();
        // With no dark record left, a further check does nothing.
        d.chat().checkDarkDrawer();
        EXPECT_EQ(d.c.rig.view->stops(), after) << t.name;
    }
}

TEST(ChatCommentsMode, TheDarkRecordGoesWithTheObservers) {
    DarkRig d;
    d.settle();
    d.chat().panel->hide();
    d.settle();
    // Hiding the panel starts the dark record.
    EXPECT_TRUE(d.chat().darkSince);
    d.chat().tearDown();
    // tearDown clears the record along with the visibility observers.
    EXPECT_FALSE(d.chat().darkSince);
}

}  // namespace
}  // namespace telvane::test
