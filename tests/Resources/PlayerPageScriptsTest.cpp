#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <memory>
#include <string>

#include "LoopbackSite.h"
#include "PageRig.h"
#include "StandInWatchPage.h"
#include "StandInWatchSuite.h"
#include "TelvaneCore/Player/PipInPageHop.h"
#include "TelvaneCore/Player/PlaybackFailureClassifier.h"
#include "TelvaneCore/Player/PlayerPageMessages.h"

using namespace telvane;
using namespace telvane::test;
namespace Y = YouTubeURL;

namespace {

// A post the application takes: one of the page reports its parsers read,
// or the page's own note of what it could not find, which no handler and
// no failure card takes.
bool takenByTheApplication(const Json& b) {
    if (b.is_string()) {
        const std::string& t = b.get_ref<const std::string&>();
        if (t == "ready" || t == "menu:open" || t == "menu:closed" || t == "audio:stablevolume:off") return true;
        if (t.starts_with("diag:missing:")) return !PlaybackFailureClassifier::classify(b).has_value();
    }
    return PipInPageHop::report(b) || Y::statsReport(b) || Y::droppedReport(b) || Y::hardwareReport(b) ||
           Y::softwareReport(b) || Y::mediaErrorReport(b) || Y::audioReport(b) || Y::likeReport(b) ||
           Y::playbackReport(b) || Y::playedReport(b) || Y::settledReport(b).value_or(false) || Y::waitingReport(b) ||
           Y::bufferingReport(b) || Y::liveBehindReport(b) || Y::liveEdgeReport(b) || Y::positionReport(b) ||
           Y::seekRefusedReport(b) || Y::doneReport(b) || Y::restartReport(b) || Y::switchReport(b) ||
           Y::navFinishReport(b) || Y::adoptedReport(b) || Y::rangedReport(b);
}

bool startsWith(const Json& b, std::string_view prefix) {
    return b.is_string() && b.get_ref<const std::string&>().starts_with(prefix);
}

class PlayerPageScripts : public StandInWatchSuite {
protected:
    void TearDown() override {
        if (!rig_) return;
        for (const auto& b : rig_->posts()) EXPECT_TRUE(takenByTheApplication(b)) << b.dump();
        rig_.reset();
    }

    // Opens the stand-in watch page of a video and waits for "ready".
    PageRig& open(const std::string& query, const PageBoot& boot = PageBoot()) {
        rig_ = std::make_unique<PageRig>(boot);
        EXPECT_TRUE(rig_->load(origin() + "/watch?v=" + query));
        EXPECT_TRUE(rig_->waitForText("ready")) << "no ready on " << query;
        return *rig_;
    }
    // What the page posted and what its media element does, for a failure's message.
    std::string dump() {
        std::string out = "posts:";
        for (const auto& t : PageRig::texts(rig_->posts())) out += "\n  " + t;
        out += "\nmedia: " + js("(() => { const v = document.querySelector('video'); return v ? JSON.stringify({"
                                "src: v.currentSrc, t: v.currentTime, paused: v.paused, rs: v.readyState, "
                                "ns: v.networkState, error: v.error && v.error.code}) : 'none'; })()");
        return out;
    }
    // Plays the video (from its start when it had ended) until it has run a moment.
    void playAgain() {
        rig_->eval("playEmbedVideo()");
        EXPECT_TRUE(waitUntil(
            [&] {
                return number("document.querySelector('video').currentTime") > 0.3 &&
                       !rig_->eval("document.querySelector('video').paused").toBool();
            },
            std::chrono::seconds(5)));
    }
    std::string js(const std::string& script) { return rig_->eval(script).toString().toStdString(); }
    double number(const std::string& script) { return rig_->eval(script).toDouble(); }

    std::unique_ptr<PageRig> rig_;
};

}  // namespace

// Both clips play: "ready", the first frame and the settled report come, and
// the reports of position, volume, quality and statistics parse.
TEST_F(PlayerPageScripts, BothClipsPlayAndReport) {
    struct Case {
        const char* id;
        const char* codec;
    };
    for (const Case c : {Case{"h264Clip01", "avc1"}, Case{"vp9Clip0001", "vp09"}}) {
        SCOPED_TRACE(c.id);
        auto& rig = open(c.id);
        ASSERT_TRUE(rig.waitForText("playback:played:1")) << dump();
        ASSERT_TRUE(rig.waitForText("playback:settled:1"));
        EXPECT_GT(number("document.querySelector('video').currentTime"), 0);

        // The quality from the picture: 180 lines are "small".
        const auto quality = rig.waitForPost([](const Json& b) { return Y::playbackReport(b).has_value(); });
        ASSERT_TRUE(quality);
        EXPECT_EQ(Y::playbackReport(rig.posts()[*quality])->quality, "small");

        // The window's volume, confirmed as the application's own change.
        const std::size_t before = rig.posts().size();
        rig.eval("setEmbedVolume(37)");
        const auto audio = rig.waitForPost([](const Json& b) { return Y::audioReport(b).has_value(); },
                                           std::chrono::seconds(5), before);
        ASSERT_TRUE(audio);
        EXPECT_EQ(Y::audioReport(rig.posts()[*audio]), (Y::AudioReport{false, 37, true}));
        EXPECT_DOUBLE_EQ(number("document.querySelector('video').volume"), 0.37);

        // Statistics while watched.
        rig.eval("watchEmbedStats(true)");
        const auto stats = rig.waitForPost([](const Json& b) { return Y::statsReport(b).has_value(); });
        ASSERT_TRUE(stats);
        const auto s = *Y::statsReport(rig.posts()[*stats]);
        EXPECT_EQ(s.vw, 320);
        EXPECT_EQ(s.vh, 180);
        EXPECT_EQ(s.id, c.id);
        EXPECT_EQ(s.q, "small");
        ASSERT_TRUE(s.cod);
        EXPECT_TRUE(s.cod->starts_with(c.codec)) << *s.cod;
        rig.eval("watchEmbedStats(false)");

        // A pause says where the video stopped, for this video (played again
        // first: the clip may have reached its end).
        playAgain();
        const std::size_t beforePause = rig.posts().size();
        rig.eval("pauseEmbedVideo()");
        const auto paused = rig.waitForPost(
            [](const Json& b) {
                const auto p = Y::positionReport(b);
                return p && p->reason == PipResume::PositionReason::pause;
            },
            std::chrono::seconds(5), beforePause);
        ASSERT_TRUE(paused);
        const auto position = *Y::positionReport(rig.posts()[*paused]);
        EXPECT_EQ(position.videoId, c.id);
        EXPECT_GT(position.seconds, 0);
        ASSERT_TRUE(position.duration);
        EXPECT_NEAR(*position.duration, 3.0, 0.1);
        EXPECT_TRUE(rig.waitForText("playback:played:0", std::chrono::seconds(5), beforePause));
        TearDown();
    }
}

// One page function of each group works.
TEST_F(PlayerPageScripts, PageFunctionsOfEachGroup) {
    auto& rig = open("h264Clip01");
    ASSERT_TRUE(rig.waitForText("playback:played:1"));

    // Sound: mute and pause, then the volume back with a fade.
    std::size_t from = rig.posts().size();
    rig.eval("muteAndPauseEmbedVideo()");
    EXPECT_TRUE(rig.waitForText("audio:muted:ours", std::chrono::seconds(5), from));
    EXPECT_TRUE(rig.waitForText("playback:played:0", std::chrono::seconds(5), from));
    from = rig.posts().size();
    rig.eval("setEmbedVolume(0); fadeEmbedVolumeIn(200, 80)");
    EXPECT_TRUE(rig.waitForText("audio:unmuted:80:ours", std::chrono::seconds(5), from)) << dump();
    EXPECT_FALSE(rig.eval("document.querySelector('video').muted").toBool());

    // Quality: the ceiling becomes the player's range, and the page says so.
    from = rig.posts().size();
    rig.eval("setEmbedPlayback(1.5, 'medium', null)");
    EXPECT_EQ(js("JSON.stringify(__standIn.range)"), R"(["tiny","medium"])");
    const auto ranged =
        rig.waitForPost([](const Json& b) { return Y::rangedReport(b).has_value(); }, std::chrono::seconds(5), from);
    ASSERT_TRUE(ranged);
    EXPECT_EQ(Y::rangedReport(rig.posts()[*ranged]), (Y::RangedReport{"medium", "h264Clip01"}));
    EXPECT_TRUE(rig.waitForText("playback:rate:1.5:ours", std::chrono::seconds(5), from));
    rig.eval("setEmbedPlayback(null, 'hd720', 'hd720')");
    EXPECT_EQ(js("JSON.stringify(__standIn.range)"), R"(["hd720","hd720"])");

    // Seeking: a place inside the video is taken, one past its end refused.
    from = rig.posts().size();
    rig.eval("seekEmbedTo(1.0)");
    const auto seeked = rig.waitForPost(
        [](const Json& b) {
            const auto p = Y::positionReport(b);
            return p && p->reason == PipResume::PositionReason::seeked;
        },
        std::chrono::seconds(5), from);
    ASSERT_TRUE(seeked);
    EXPECT_NEAR(Y::positionReport(rig.posts()[*seeked])->seconds, 1.0, 0.05);
    const QVariantMap now = rig.eval("embedPositionNow()").toMap();
    EXPECT_NEAR(now.value("t").toDouble(), 1.0, 0.05);
    EXPECT_EQ(now.value("id").toString(), "h264Clip01");
    from = rig.posts().size();
    rig.eval("seekEmbedTo(90.0)");
    const auto refused = rig.waitForPost([](const Json& b) { return Y::seekRefusedReport(b).has_value(); },
                                         std::chrono::seconds(5), from);
    ASSERT_TRUE(refused);
    const auto r = *Y::seekRefusedReport(rig.posts()[*refused]);
    EXPECT_EQ(r.target, 90.0);
    EXPECT_NEAR(r.duration, 3.0, 0.1);

    // The like button is not on the stand-in page: said, not failed.
    from = rig.posts().size();
    rig.eval("readEmbedLike()");
    EXPECT_TRUE(rig.waitForText("like:unavailable", std::chrono::seconds(5), from));
}

// A live-like page: behind the edge after a seek back, at the edge again
// after the way back.
TEST_F(PlayerPageScripts, LiveEdge) {
    auto& rig = open("liveClip001");
    ASSERT_TRUE(rig.waitForText("playback:played:1"));
    // The stand-in starts behind its edge, and the page may have said so
    // already: to the edge first, so that each step below is a change.
    std::size_t from = rig.posts().size();
    rig.eval("seekEmbedToLive()");
    ASSERT_TRUE(rig.waitForText("live:edge:1", std::chrono::seconds(10), from));
    from = rig.posts().size();
    rig.eval("pauseEmbedVideo(); document.querySelector('video').currentTime = 0.5");
    ASSERT_TRUE(rig.waitForText("live:edge:0", std::chrono::seconds(10), from));
    const auto behind = rig.waitForPost(
        [](const Json& b) {
            const auto s = Y::liveBehindReport(b);
            return s && *s > 15;
        },
        std::chrono::seconds(10), from);
    EXPECT_TRUE(behind);
    from = rig.posts().size();
    rig.eval("seekEmbedToLive()");
    EXPECT_TRUE(rig.waitForText("live:edge:1", std::chrono::seconds(10), from));
    EXPECT_GT(number("document.querySelector('video').currentTime"), 18);
}

// While an ad plays in the media element, nothing of the ad's playback is
// reported as the video's; the video's reports go on after it.
TEST_F(PlayerPageScripts, AnAdDoesNotLeakItsState) {
    auto& rig = open("h264Clip01");
    ASSERT_TRUE(rig.waitForText("playback:played:1"));
    rig.eval("watchEmbedStats(true); watchEmbedSampler(true)");
    // Where the posts stood when the ad ended, taken in the page at that moment.
    rig.eval("document.addEventListener('standin-ad-end', () => { window.__adEndPost = __telPosts.length; })");
    const std::size_t adStart = rig.posts().size();
    rig.eval("__standIn.showAd(true)");
    // The ad plays to its end and the video comes back.
    ASSERT_TRUE(waitUntil([&] { return rig.eval("__standIn.adShowing").toBool(); }, std::chrono::seconds(5)));
    ASSERT_TRUE(waitUntil([&] { return !rig.eval("__standIn.adShowing").toBool(); }, std::chrono::seconds(15)));
    const auto all = rig.posts();
    const auto adEnd = static_cast<std::size_t>(rig.eval("window.__adEndPost").toInt());
    ASSERT_GE(adEnd, adStart);
    for (std::size_t i = adStart; i < adEnd; ++i) {
        EXPECT_FALSE(startsWith(all[i], "playback:") || startsWith(all[i], "live:") ||
                     startsWith(all[i], "decode:dropped:"))
            << "during the ad: " << all[i].dump();
    }
    rig.eval("pauseEmbedVideo()");
    const auto after = rig.waitForPost(
        [](const Json& b) {
            const auto p = Y::positionReport(b);
            return p && p->reason == PipResume::PositionReason::pause;
        },
        std::chrono::seconds(5), adEnd);
    ASSERT_TRUE(after);
    EXPECT_EQ(Y::positionReport(rig.posts()[*after])->videoId, "h264Clip01");
}

// A player element without its functions: the media element still reports,
// and the page says what it could not find.
TEST_F(PlayerPageScripts, WithoutThePlayerFunctionsTheMediaElementStillReports) {
    auto& rig = open("h264Clip01&bare=1");
    ASSERT_TRUE(rig.waitForText("playback:played:1"));
    EXPECT_TRUE(rig.waitForText("playback:settled:1"));
    EXPECT_TRUE(rig.waitForPost([](const Json& b) { return Y::playbackReport(b).has_value(); }));
    EXPECT_TRUE(rig.waitForText("diag:missing:getVideoData"));
    std::size_t from = rig.posts().size();
    rig.eval("setEmbedVolume(25)");
    EXPECT_TRUE(rig.waitForText("audio:unmuted:25:ours", std::chrono::seconds(5), from));
    from = rig.posts().size();
    rig.eval("pauseEmbedVideo()");
    const auto paused =
        rig.waitForPost([](const Json& b) { return Y::positionReport(b).has_value(); }, std::chrono::seconds(5), from);
    ASSERT_TRUE(paused);
    // The id comes from the page's address.
    EXPECT_EQ(Y::positionReport(rig.posts()[*paused])->videoId, "h264Clip01");
    // The in-page switch needs the player: refused, not lost.
    from = rig.posts().size();
    rig.eval("navigateEmbedTo('vp9Clip0001')");
    EXPECT_TRUE(rig.waitForText("spa:refused:noPlayerApi", std::chrono::seconds(5), from));
}

// The in-page switch arrives at the new video, and the site's navigation
// event is reported.
TEST_F(PlayerPageScripts, InPageSwitch) {
    auto& rig = open("h264Clip01");
    ASSERT_TRUE(rig.waitForText("playback:played:1"));
    const std::size_t from = rig.posts().size();
    rig.eval("navigateEmbedTo('vp9Clip0001')");
    const auto arrived = rig.waitForPost([](const Json& b) { return PipInPageHop::report(b).has_value(); },
                                         std::chrono::seconds(10), from);
    ASSERT_TRUE(arrived);
    const auto report = PipInPageHop::report(rig.posts()[*arrived]);
    ASSERT_TRUE(std::holds_alternative<PipInPageHop::Arrived>(*report)) << rig.posts()[*arrived].dump();
    EXPECT_EQ(std::get<PipInPageHop::Arrived>(*report).videoId, "vp9Clip0001");
    const auto finish = rig.waitForPost([](const Json& b) { return Y::navFinishReport(b).has_value(); },
                                        std::chrono::seconds(10), from);
    ASSERT_TRUE(finish);
    EXPECT_TRUE(Y::navFinishReport(rig.posts()[*finish])->playerInBody);
    EXPECT_EQ(js("embedPositionNow().id"), "vp9Clip0001");
}

// The boot script keeps the page away from the refused codecs, says so, and
// a locked list cannot be loosened by the page.
TEST_F(PlayerPageScripts, BootScriptRefusesCodecs) {
    auto& rig = open("h264Clip01", {{"vp09", "vp9"}, {}, true});
    EXPECT_FALSE(rig.eval("MediaSource.isTypeSupported('video/webm; codecs=\"vp09.00.10.08\"')").toBool());
    EXPECT_EQ(js("document.createElement('video').canPlayType('video/webm; codecs=\"vp9\"')"), "");
    EXPECT_TRUE(rig.eval("MediaSource.isTypeSupported('video/mp4; codecs=\"avc1.42c01e\"')").toBool());
    EXPECT_TRUE(rig.waitForText("decode:soft:0:1", std::chrono::seconds(5)));
    rig.eval("window.__telCodecRejects = []");
    EXPECT_FALSE(rig.eval("MediaSource.isTypeSupported('video/webm; codecs=\"vp9\"')").toBool());
}
