#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>

#include "PlayerEngineRig.h"
#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneUI/Windows/FadeCover.h"
#include "TelvaneUI/Player/PipOverlayButton.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerWindow.h"

namespace telvane::test {
namespace {

class PlayerSwitchEngine : public StandInSiteSuite {
protected:
    static int watchRequests(const std::string& videoId) {
        int count = 0;
        for (const auto& r : site_->requests()) {
            if (r.path == "/watch" && r.query == "v=" + videoId) ++count;
        }
        return count;
    }
};

bool waitShown(const PipSession& session) {
    return waitUntil([&] { return session.opening().revealed(); }, 20000);
}

// Channel "alpha" live with the given streams at once, started a minute ago.
ChannelStatus liveStreamsOf(std::initializer_list<const char*> ids) {
    std::vector<LiveSnapshot> streams;
    for (const char* id : ids) {
        LiveSnapshot s = LiveSnapshot::offline("alpha");
        s.videoId = id;
        s.title = std::string("Stream ") + id;
        s.actualStart = Date::now() - 60;
        streams.push_back(s);
    }
    return ChannelStatus(FollowedChannel("alpha"), streams.front(), StreamPhase::live, 60, std::nullopt, streams, true);
}

TEST_F(PlayerSwitchEngine, AnArrowStepsToTheChannelsOtherStreamInsideThePage) {
    LogCapture log;
    EngineRig rig(origin(), state_.path());
    const ChannelStatus row = liveStreamsOf({"liveStepOne", "liveStepTwo"});
    rig.player->open(row, PipOpenTrace::Source::tray);
    PipSession* session = rig.player->session("liveStepOne");
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(waitShown(*session));
    EXPECT_EQ(session->pageCount(), 2u);

    session->arrowStep(1);
    EXPECT_EQ(session->videoId(), "liveStepTwo");
    EXPECT_EQ(rig.player->session("liveStepTwo"), session);
    EXPECT_EQ(rig.player->session("liveStepOne"), nullptr);
    ASSERT_TRUE(waitUntil([&] { return log.contains("hop: in-page liveStepTwo arrived"); }, 15000))
        << "the hop did not land";
    ASSERT_TRUE(waitShown(*session));
    EXPECT_TRUE(EngineRig::waitForAnswer(*session, QStringLiteral("window.__standIn.videoId"), Json("liveStepTwo")));
    // In place: the page was never loaded for the second stream.
    EXPECT_EQ(watchRequests("liveStepTwo"), 0);
    EXPECT_TRUE(log.contains("open: REVEAL liveStepTwo"));
    EXPECT_TRUE(log.contains("via arrow"));

    // With the pointer over it the window offers both arrows over the picture.
    ASSERT_TRUE(waitUntil([&] { return !session->window()->cover().isVisible(); }, 2000));
    session->children()->setChromeShown(true);
    const auto arrows = session->arrowButtons();
    ASSERT_EQ(arrows.size(), 2u);
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(arrows[1]->graphicsEffect());
            return arrows[1]->isVisible() && (!effect || effect->opacity() >= 0.99);
        },
        2000));
    const QImage picture = session->window()->grab().toImage();
    const QString file = QString::fromUtf8(TELVANE_TEST_OUTPUT) + QStringLiteral("/player-arrows.png");
    EXPECT_TRUE(picture.save(file)) << file.toStdString();
}

TEST_F(PlayerSwitchEngine, AQueueMovesOnAtTheEndOfAnEpisodeAndClosesAfterTheLast) {
    LogCapture log;
    EngineRig rig(origin(), state_.path());
    ChannelGroup shows;
    shows.id = "showsGroup";
    shows.label = "Shows";
    shows.mode = GroupMode::shows;
    std::vector<ShowsQueue::Entry> queue;
    for (const char* id : {"episodeOne1", "episodeTwo2"}) {
        FollowedChannel channel(std::string("show") + id);
        channel.groupId = shows.id;
        LiveSnapshot s = LiveSnapshot::offline(channel.handle);
        s.videoId = id;
        s.title = std::string("Episode ") + id;
        s.publishedAt = Date::now() - 3600;
        queue.push_back({s, ChannelStatus(channel, s, StreamPhase::offline, 60, std::nullopt)});
    }
    rig.player->updateShowsQueues(queue);
    std::vector<std::string> seen;
    rig.player->onEpisodeSeen = [&](const std::string&, const std::string& id) { seen.push_back(id); };
    rig.player->open(queue[0].status, PipOpenTrace::Source::tray, {shows});
    PipSession* session = rig.player->session("episodeOne1");
    ASSERT_NE(session, nullptr);
    ASSERT_EQ(session->queue.size(), 2u);
    int tornDowns = 0;
    QObject::connect(session, &PipSession::tornDown, [&] { ++tornDowns; });

    // Each clip is three seconds long.
    ASSERT_TRUE(waitUntil([&] { return session->videoId() == "episodeTwo2"; }, 20000)) << "no advance";
    EXPECT_EQ(seen, std::vector<std::string>{"episodeOne1"});
    ASSERT_TRUE(waitUntil([&] { return tornDowns == 1; }, 20000)) << "no close after the last episode";
    EXPECT_TRUE(log.contains("close: episodeTwo2 reason=queueFinished"));
    EXPECT_EQ(seen, (std::vector<std::string>{"episodeOne1", "episodeTwo2"}));
    EXPECT_EQ(rig.player->openCount(), 0);
}

TEST_F(PlayerSwitchEngine, TheGoLiveFollowMovesAWindowThatNeverPlayedOntoTheChannelsNewStream) {
    LogCapture log;
    EngineRig rig(origin(), state_.path());
    LiveSnapshot waiting = LiveSnapshot::offline("alpha");
    waiting.videoId = "slateStream";
    waiting.scheduledStart = Date::now() + 60;
    rig.player->open(ChannelStatus(FollowedChannel("alpha"), waiting, StreamPhase::upcoming, 60, std::nullopt),
                     PipOpenTrace::Source::tray);
    PipSession* session = rig.player->session("slateStream");
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(waitUntil([&] { return session->bridge().pageReady; }, 20000));
    EXPECT_FALSE(session->reports().hasPlayed);

    // The next tick: the slate's stream is gone and the channel is live on another one.
    const Date tick = Date::now() + PipGoLive::bootGraceSeconds;
    rig.player->followGoLive({liveStreamsOf({"liveFollowed"})}, tick);
    EXPECT_TRUE(log.contains("go-live: slateStream is gone, following the channel to liveFollowed"));
    EXPECT_EQ(session->videoId(), "liveFollowed");
    EXPECT_EQ(rig.player->session("liveFollowed"), session);
    ASSERT_TRUE(waitUntil([&] { return session->reports().hasPlayed; }, 20000)) << "the new stream never played";
    EXPECT_TRUE(EngineRig::waitForAnswer(*session, QStringLiteral("window.__standIn.videoId"), Json("liveFollowed")));
    EXPECT_TRUE(log.contains("via go-live"));
}

}  // namespace
}  // namespace telvane::test
