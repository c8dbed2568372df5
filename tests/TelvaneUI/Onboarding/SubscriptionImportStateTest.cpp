// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTimer>

#include "../Support/Pictures.h"
#include "FakeFetchRig.h"
#include "SignInRig.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Onboarding/SubscriptionImportState.h"
#include "TelvaneUI/Onboarding/SubscriptionImportWindow.h"
#include "TelvaneUI/Onboarding/SubscriptionPickPages.h"

namespace telvane::test {

namespace {

using Phase = SubscriptionImportPhase;

// Import states and windows over fake fetches; the cookie store answers `cookiesPresent`.
struct FakeImport {
    // Every fetcher the maker creates draws its view from this one rig, so `views` grows by one
    // per start.
    FakeFetchRig fetches;
    std::vector<std::string> followed;
    int signIns = 0;
    // Read by the session check each time it is asked, so setting it before `start` decides the
    // phase of a signed-out answer.
    bool cookiesPresent = false;

    // Each call makes a fresh fetcher, which lets a restart replace the running one.
    SubscriptionImportState::FetcherMaker maker() {
        return [this] { return std::make_unique<SubscriptionFetcher>(fetches.environment()); };
    }
    // Answers on a later turn of the event loop with the value of `cookiesPresent` at the time of
    // asking, so callers must wait for the phase to leave loading.
    SubscriptionImportState::SessionCheck sessionCheck() {
        return [this](std::function<void(bool)> done) {
            QTimer::singleShot(0, [done = std::move(done), present = cookiesPresent] { done(present); });
        };
    }
    // Follows are recorded by channel id and sign-in requests are counted, for the tests to check.
    std::unique_ptr<SubscriptionImportState> state() {
        return std::make_unique<SubscriptionImportState>(
            [this](const ChannelPick& pick) { followed.push_back(pick.channelId); }, [this] { ++signIns; }, maker(),
            sessionCheck());
    }
    SubscriptionImportWindow::Environment windowEnvironment() { return {maker(), sessionCheck(), true}; }
    // The running fetch reads one page and ends.
    void answerFirstPage(const std::string& text) {
        // The page must load first, because the reader script that waits for the answer runs only
        // after the load.
        fetches.loadPage();
        fetches.answer(text);
    }
};

// The recorded channels, with one whose name runs long.
// Runs what the event loop holds, and what that posts in turn (layouts, list pages).
void settleImportWindow() {
    // A fixed number of rounds lets events posted while handling earlier ones, such as layouts and
    // list pages, run too before the window is grabbed.
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Wraps each recorded renderer as a `channelRenderer` item under `contents`, then gives the second
// channel a very long title to show how the window lays out a name that runs long.
Json recordedPage() {
    Json items = Json::array();
    for (const Json& renderer : StandInAccountSite::recordedChannels())
        items.push_back({{"channelRenderer", renderer}});
    items[1]["channelRenderer"]["title"] = {
        {"simpleText",
         "The Extraordinarily Long-Named Channel of Workshop Restorations, Travel Diaries and Late-Night "
         "Engineering Streams"}};
    return {{"contents", items}};
}

}  // namespace

// A new start clears the list and the count read so far, but a ticked channel stays followed and
// is not followed twice.
TEST(SubscriptionImportState, TicksFollowOnceAndOutliveARetry) {
    FakeImport rig;
    auto state = rig.state();
    state->start();
    EXPECT_EQ(state->phase(), Phase{});
    rig.answerFirstPage(fakeFirstPage(fakeChannelsData(0, 3)));
    ASSERT_EQ(state->phase(), Phase::loaded(false, false));
    const ChannelPick first = state->channels()[0];
    state->add(first);
    state->add(first);
    EXPECT_EQ(rig.followed, std::vector<std::string>{first.channelId});
    state->start();
    EXPECT_TRUE(state->channels().empty());
    EXPECT_EQ(state->readSoFar(), 0);
    // An empty roster still reports the first channel as followed, because the state remembers its
    // own ticks across the restart.
    EXPECT_TRUE(state->isFollowed(first, {}));
    // Followed elsewhere: by its handle or its id in the roster.
    const ChannelPick second = ChannelPick(fakeChannelId(1), "Two", "twochannel", std::nullopt, std::nullopt);
    EXPECT_FALSE(state->isFollowed(second, {}));
    // The second channel counts as followed only once its followed form is in the roster passed
    // in.
    EXPECT_TRUE(state->isFollowed(second, {second.followedChannel()}));
}

// The same signed-out page becomes signedOut when the cookie store holds no session, and
// sessionNotAccepted when it does, with the store's answer logged as 0 or 1.
TEST(SubscriptionImportState, ASignedOutAnswerIsJudgedByTheCookieStore) {
    const std::pair<bool, Phase::Kind> cases[] = {{false, Phase::Kind::signedOut},
                                                  {true, Phase::Kind::sessionNotAccepted}};
    for (const auto& [present, expected] : cases) {
        FakeImport rig;
        rig.cookiesPresent = present;
        LogCapture log;
        auto state = rig.state();
        state->start();
        rig.answerFirstPage(fakeFirstPage(Json::object(), false));
        // A wait is needed because the session check answers on a later turn of the event loop.
        ASSERT_TRUE(waitFor([&] { return state->phase().kind != Phase::Kind::loading; }));
        EXPECT_EQ(state->phase().kind, expected);
        EXPECT_TRUE(state->channels().empty());
        EXPECT_TRUE(
            log.contains(std::string("subscriptions import: signed out; cookie jar session ") + (present ? "1" : "0")));
    }
}

// A second start replaces the first fetch, whose view is the first of the two the rig records.
TEST(SubscriptionImportState, ANewStartReplacesTheRunningFetch) {
    FakeImport rig;
    auto state = rig.state();
    state->start();
    rig.fetches.loadPage();
    QPointer<FakeWebView> first = rig.fetches.view();
    state->start();
    ASSERT_EQ(rig.fetches.views.size(), 2U);
    // The replaced fetch's page answers late: nothing shows.
    if (first) {
        first->answerCall({});
        // Posts a first page as if the old page's script had answered call 1; the state must
        // ignore it and stay loading.
        first->post(QString::fromLatin1(SubscriptionFetcher::answerHandler),
                    Json{{"call", 1}, {"value", fakeFirstPage(fakeChannelsData(0, 2))}},
                    QUrl(QStringLiteral("https://www.youtube.com")));
    }
    EXPECT_EQ(state->phase(), Phase{});
    rig.answerFirstPage(fakeFirstPage(fakeChannelsData(5, 2)));
    ASSERT_EQ(state->phase(), Phase::loaded(false, false));
    EXPECT_EQ(state->channels().front().channelId, fakeChannelId(5));
}

// The window in each phase, under a light and a dark desktop: it keeps its
// own dark look whatever the desktop's.
TEST(SubscriptionImportWindowRender, EachPhaseLooksTheSameOnAnyDesktop) {
    // Each case is built to settle into a different phase, with the cookie flag separating signed
    // out from session not accepted.
    struct Case {
        const char* name;
        std::optional<std::string> firstPage;  // none: still reading
        bool cookiesPresent;
    };
    const Case cases[] = {
        {"reading", std::nullopt, false},
        {"list", fakeFirstPage(recordedPage()), false},
        {"empty", fakeFirstPage(Json::object()), false},
        {"signed-out", fakeFirstPage(Json::object(), false), false},
        {"session-not-accepted", fakeFirstPage(Json::object(), false), true},
    };
    AppModel model;
    for (const auto& c : cases) {
        FakeImport rig;
        rig.cookiesPresent = c.cookiesPresent;
        auto& window = SubscriptionImportWindow::show(model, {}, {}, rig.windowEnvironment());
        if (c.firstPage) {
            rig.answerFirstPage(*c.firstPage);
            ASSERT_TRUE(waitFor([&] { return window.state().phase().kind != Phase::Kind::loading; })) << c.name;
        }
        // The window is grabbed once under a light desktop palette and once under a dark one; the
        // desktop palette is restored afterwards so later cases start from it.
        QImage pictures[2];
        const QPalette desktop = QApplication::palette();
        for (int dark = 0; dark < 2; ++dark) {
            QPalette look = desktop;
            look.setColor(QPalette::Window, dark ? QColor(0x24, 0x24, 0x24) : QColor(0xF4, 0xF4, 0xF4));
            look.setColor(QPalette::WindowText, dark ? QColor(Qt::white) : QColor(Qt::black));
            QApplication::setPalette(look);
            settleImportWindow();
            pictures[dark] = window.panel()->grab().toImage();
            EXPECT_TRUE(
                savePicture(std::string("import-window-") + c.name + (dark ? "-dark" : "-light"), pictures[dark]));
        }
        QApplication::setPalette(desktop);
        // A single-colour picture would mean nothing was drawn.
        EXPECT_FALSE(isOneColour(pictures[0])) << c.name;
        // The busy indicator moves; every other phase is still.
        if (c.firstPage) {
            EXPECT_EQ(pictures[0], pictures[1]) << c.name;
        }
        window.close();
        ASSERT_TRUE(waitFor([] { return SubscriptionImportWindow::current() == nullptr; })) << c.name;
    }
}

// 41 channels make pages of 20, 20 and 1, built as the list scrolls to them.
TEST(SubscriptionImportWindowRender, BuildsTheListAPageAtATime) {
    // The list builds pages lazily; 41 channels split into 20 + 20 + 1.
    AppModel model;
    FakeImport rig;
    auto& window = SubscriptionImportWindow::show(model, {}, {}, rig.windowEnvironment());
    rig.answerFirstPage(fakeFirstPage(fakeChannelsData(0, 41)));
    auto* list = window.panel()->findChild<SubscriptionPickPages*>();
    ASSERT_NE(list, nullptr);
    QCoreApplication::processEvents();
    // Before any scrolling, fewer than all three pages exist.
    ASSERT_LT(list->pages().size(), 3U);
    // Each scroll to the bottom, followed by one turn of the event loop, builds the next page; two
    // scrolls bring the count to three.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    ASSERT_EQ(list->pages().size(), 3U);
    EXPECT_EQ(list->pages()[0]->picks().size(), 20U);
    EXPECT_EQ(list->pages()[1]->picks().size(), 20U);
    EXPECT_EQ(list->pages()[2]->picks().size(), 1U);
    window.close();
    EXPECT_TRUE(waitFor([] { return SubscriptionImportWindow::current() == nullptr; }));
}

}  // namespace telvane::test
