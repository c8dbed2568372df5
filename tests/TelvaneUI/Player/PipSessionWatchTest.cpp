// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <optional>
#include <string>
#include <vector>

#include "PlayerRig.h"
#include "TelvaneCore/Player/PlaybackFailureClassifier.h"
#include "TelvaneUI/Web/FailureCard.h"

namespace telvane::test {
namespace {

using Failures = std::vector<std::optional<PlaybackFailure>>;

// A window whose page the test plays: it loads, may hang, may never come.
struct WatchRig : SessionRig {
    Failures told;
    WatchRig() {
        session->onFailureChanged = [this](const std::optional<PlaybackFailure>& f) { told.push_back(f); };
    }
    ~WatchRig() { session->onFailureChanged = nullptr; }
    int loads() const { return page ? static_cast<int>(page->loads().size()) : 0; }
    QPushButton* button(const char* name) const {
        return session->failureCard()->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QString cardText(const char* name) const {
        return session->failureCard()->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
};

}  // namespace

// A page that loaded and then hangs answers nothing: after a quarter of a
// minute its renderer goes and it loads again in a fresh one; when it hangs
// again its card says so, and Try again starts over.
TEST(PipSessionWatch, AHungPageReloadsInAFreshRendererThenShowsItsCard) {
    LogCapture log;
    WatchRig rig;
    rig.open();
    rig.page->finish();
    rig.post(Json("ready"));
    // A page that runs answers each question.
    rig.clock->advance(60);
    EXPECT_EQ(rig.loads(), 1);
    EXPECT_GT(rig.page->pings(), 0);

    rig.page->hang();
    rig.clock->advance(PipPageWatch::hangSeconds - 0.5);
    EXPECT_EQ(rig.page->rendererEnds(), 0);
    rig.clock->advance(PipPageWatch::checkSeconds);
    EXPECT_EQ(rig.page->rendererEnds(), 1);
    EXPECT_EQ(rig.loads(), 2);
    EXPECT_TRUE(
        log.contains("watch: the page of abcdefghijk gave no sign of life for 15s \u2014 reloading it in a "
                     "fresh renderer"));
    EXPECT_TRUE(rig.told.empty());

    rig.page->finish();
    rig.page->hang();
    rig.clock->advance(PipPageWatch::hangSeconds + PipPageWatch::checkSeconds);
    EXPECT_EQ(rig.page->rendererEnds(), 2);
    EXPECT_EQ(rig.loads(), 2) << "the second hang does not reload";
    EXPECT_EQ(rig.session->state().failure(), PlaybackFailure::pageHung);
    EXPECT_EQ(rig.told, Failures{PlaybackFailure::pageHung});
    EXPECT_TRUE(log.contains("it hung again: ended, showing the card"));
    EXPECT_FALSE(rig.session->failureCard()->isHidden());
    EXPECT_EQ(rig.cardText("failure.headline"), QStringLiteral("The page stopped responding"));
    EXPECT_TRUE(rig.button("failure.retry")->isVisibleTo(rig.session->failureCard()));
    // Nothing more happens on its own.
    rig.clock->advance(600);
    EXPECT_EQ(rig.loads(), 2);

    rig.button("failure.retry")->click();
    EXPECT_EQ(rig.loads(), 3);
    EXPECT_EQ(rig.session->pageWatch().hangs(), 0);
    rig.page->finish();
    rig.page->hang();
    rig.clock->advance(PipPageWatch::hangSeconds + PipPageWatch::checkSeconds);
    EXPECT_EQ(rig.loads(), 4) << "a hang after Try again reloads first";
}

// A page that reports needs no question; one that neither reports nor loads
// is the load's time-out's, not the watch's.
TEST(PipSessionWatch, ReportsAreSignsOfLifeAndAPageIsWatchedOnlyOnceItCame) {
    WatchRig rig;
    rig.open();
    rig.post(Json("ready"));
    rig.page->hang();
    for (int i = 0; i < 12; ++i) {
        rig.clock->advance(PipPageWatch::checkSeconds - 1);
        rig.post(Json("playback:position:12.5:abcdefghijk:tick"));
    }
    EXPECT_EQ(rig.page->rendererEnds(), 0);
    EXPECT_EQ(rig.page->pings(), 0);
    EXPECT_TRUE(rig.session->pageWatch().watching());

    // Blanked at the close: nothing is watched any more.
    rig.session->close(false, PipClose::Reason::userX);
    EXPECT_FALSE(rig.session->pageWatch().watching());
}

// The site takes the request and never answers: the load stops at its
// time-out and the network card offers Try again, which tries once more.
TEST(PipSessionWatch, ALoadThatBringsNoPageShowsTheNetworkCardWithTryAgain) {
    LogCapture log;
    WatchRig rig;
    rig.open();
    const int stopsBefore = rig.page->stops();
    rig.clock->advance(PipPageWatch::loadTimeoutSeconds - 0.5);
    EXPECT_EQ(rig.session->state().failure(), std::nullopt);
    rig.clock->advance(1);
    EXPECT_EQ(rig.session->state().failure(), PlaybackFailure::network);
    EXPECT_EQ(rig.page->stops(), stopsBefore + 1);
    EXPECT_TRUE(log.contains("nav: abcdefghijk brought no page within 30s \u2014 stopped, showing the card"));
    ASSERT_TRUE(rig.button("failure.retry")->isVisibleTo(rig.session->failureCard()));
    EXPECT_EQ(rig.button("failure.retry")->text(), QStringLiteral("Try again"));

    rig.button("failure.retry")->click();
    EXPECT_EQ(rig.session->state().failure(), std::nullopt);
    EXPECT_EQ(rig.loads(), 2);
    // The stopped load's end comes late: the new load keeps its time-out.
    WebLoadError stopped;
    stopped.domain = WebLoadError::Domain::internal;
    stopped.code = WebLoadError::abortedCode;
    stopped.stopped = true;
    rig.page->fail(stopped);
    rig.clock->advance(PipPageWatch::loadTimeoutSeconds + 1);
    EXPECT_EQ(rig.session->state().failure(), PlaybackFailure::network);

    rig.button("failure.retry")->click();
    EXPECT_EQ(rig.loads(), 3);
    // This time it comes just in time: no card.
    rig.clock->advance(PipPageWatch::loadTimeoutSeconds - 1);
    rig.page->finish();
    rig.clock->advance(PipPageWatch::loadTimeoutSeconds);
    EXPECT_EQ(rig.session->state().failure(), std::nullopt);
    EXPECT_EQ(rig.told, (Failures{PlaybackFailure::network, std::nullopt, PlaybackFailure::network, std::nullopt}));
}

// A page whose renderer hangs before its load finishes answers nothing: at
// the load's time-out its renderer is ended, not left spinning behind a
// stop it never takes, and the card says the page stopped responding.
TEST(PipSessionWatch, APageThatHangsBeforeItsLoadFinishesIsEndedWithItsOwnCard) {
    LogCapture log;
    WatchRig rig;
    rig.open();
    rig.page->hang();
    rig.clock->advance(PipPageWatch::loadTimeoutSeconds - 0.5);
    EXPECT_EQ(rig.session->state().failure(), std::nullopt);
    EXPECT_GT(rig.page->pings(), 0);
    rig.clock->advance(1);
    EXPECT_EQ(rig.page->rendererEnds(), 1);
    EXPECT_EQ(rig.session->state().failure(), PlaybackFailure::pageHung);
    EXPECT_EQ(rig.told, Failures{PlaybackFailure::pageHung});
    EXPECT_EQ(rig.cardText("failure.headline"), QStringLiteral("The page stopped responding"));
    EXPECT_FALSE(log.contains("brought no page"));
    // The ended renderer brings no reload.
    rig.clock->advance(600);
    EXPECT_EQ(rig.loads(), 1);

    // Try again loads it once more.
    rig.button("failure.retry")->click();
    EXPECT_EQ(rig.loads(), 2);
    EXPECT_EQ(rig.session->state().failure(), std::nullopt);
}

// Where the web engine cannot start, the window opens all the same: its card
// says what to do, offers the site instead of a retry, and no chat opens.
TEST(PipSessionWatch, WithoutAWebEngineTheWindowsCardSaysWhatToDo) {
    LogCapture log;
    WatchRig rig;
    rig.shared.makeWebView = [] { return PlayerWebView{nullptr, nullptr, PlaybackFailure::engineAsRoot}; };
    rig.session->markOpenRequested(PipOpenTrace(PipOpenTrace::Source::tray, rig.clock->now()));
    rig.session->start(playerRow("alpha", "abcdefghijk"));
    rig.session->show(playerRow("alpha", "abcdefghijk"));
    EXPECT_EQ(rig.session->web(), nullptr);
    EXPECT_EQ(rig.session->state().failure(), PlaybackFailure::engineAsRoot);
    EXPECT_EQ(rig.told, Failures{PlaybackFailure::engineAsRoot});
    const PlaybackFailureCopy copy = PlaybackFailureClassifier::copy(PlaybackFailure::engineAsRoot);
    EXPECT_EQ(rig.cardText("failure.headline").toStdString(), copy.headline);
    EXPECT_EQ(rig.cardText("failure.detail").toStdString(), copy.detail);
    EXPECT_NE(copy.detail.find("QTWEBENGINE_DISABLE_SANDBOX=1"), std::string::npos);
    EXPECT_FALSE(rig.button("failure.retry")->isVisibleTo(rig.session->failureCard()));
    EXPECT_TRUE(rig.button("failure.watch")->isVisibleTo(rig.session->failureCard()));
    EXPECT_EQ(log.count("card: abcdefghijk cannot play: Videos cannot play as root"), 1u);

    rig.session->toggleChat();
    EXPECT_EQ(rig.session->shownChat(), nullptr);
    rig.clock->advance(600);
    EXPECT_EQ(rig.session->state().failure(), PlaybackFailure::engineAsRoot);
}

}  // namespace telvane::test
