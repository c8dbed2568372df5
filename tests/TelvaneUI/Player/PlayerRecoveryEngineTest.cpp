#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <utility>

#include "PlayerEngineRig.h"
#include "TelvaneUI/Web/FailureCard.h"

namespace telvane::test {
namespace {

// The media bytes of the "held" clips, as a network that goes away and comes
// back: while held, the file's first bytes up to an allowance go and the rest
// wait, open and silent; opened, everything flows.
class MediaGate {
public:
    void hold(std::size_t allowance) {
        {
            std::lock_guard lock(mutex_);
            open_ = false;
            allowance_ = allowance;
        }
        changed_.notify_all();
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
    }
    // How much of `wanted` bytes from `offset` may go now: all once open;
    // while held, the bytes below the allowance, whichever request asks for
    // them (the engine may ask for the same bytes again on a new request);
    // 0 once stopping or the client left.
    std::size_t take(std::size_t offset, std::size_t wanted, const std::function<bool()>& clientThere) {
        std::unique_lock lock(mutex_);
        while (!stopping_ && !open_ && offset >= allowance_) {
            changed_.wait_for(lock, std::chrono::milliseconds(50));
            if (!clientThere()) return 0;
        }
        if (stopping_) return 0;
        if (open_) return wanted;
        return std::min(wanted, allowance_ - offset);
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    bool stopping_ = false;
    std::size_t allowance_ = 0;
};

class PlayerRecoveryEngine : public StandInWatchSuite {
protected:
    static void SetUpTestSuite() {
        site_ = new LoopbackSite;
        const std::string clips = std::string(TELVANE_FIXTURES) + "/clips";
        serveStandInWatchPage(*site_, clips);
        site_->server().Get(R"(/held/([A-Za-z0-9._-]+))", [clips](const httplib::Request& req, httplib::Response& res) {
            std::ifstream in(clips + "/" + std::string(req.matches[1]), std::ios::binary);
            if (!in) {
                res.status = 404;
                return;
            }
            auto bytes =
                std::make_shared<std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            res.set_content_provider(
                bytes->size(), "video/mp4", [bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    const std::size_t given =
                        gate_.take(offset, std::min<std::size_t>(length, 16384), sink.is_writable);
                    return given > 0 && sink.write(bytes->data() + offset, given);
                });
        });
        site_->start();
    }
    static void TearDownTestSuite() {
        gate_.stop();
        StandInWatchSuite::TearDownTestSuite();
    }
    // The stand-in's live clip opens 20 s behind its edge (the file's end): a
    // page slow to play, as on a loaded machine, was rejoined to its last
    // half second, past the held bytes, and waited there for good.
    void SetUp() override { rejoin_ = std::exchange(PlayerController::liveRejoin, LiveRejoinMode::off); }
    void TearDown() override {
        gate_.open();
        PlayerController::liveRejoin = rejoin_;
    }

    // What the page's video holds and which bytes it asked for, for a page that does not play.
    static std::string heldMedia(PipSession& session) {
        const auto media = EngineRig::run(
            session, QStringLiteral("(() => { const v = document.querySelector('video'); const b = [];"
                                    " for (let i = 0; i < v.buffered.length; ++i) b.push([v.buffered.start(i),"
                                    " v.buffered.end(i)]); return {readyState: v.readyState, networkState:"
                                    " v.networkState, paused: v.paused, time: v.currentTime, buffered: b}; })()"));
        std::string out = "video " + media.value.dump() + "\n";
        for (const auto& r : site_->requests()) {
            if (r.path.starts_with("/held/")) out += "asked " + r.header("range") + "\n";
        }
        return out;
    }

    TempDir state_;
    LiveRejoinMode rejoin_ = LiveRejoin::defaultMode;
    static inline MediaGate gate_;
};

std::string networkLines(const LogCapture& log) {
    std::string out;
    for (const auto& line : log.messages("network")) out += line + "\n";
    return out;
}

// The page plays what it has and waits; the path goes down, a little more
// comes and stops with the path down: the network card after the stall's
// grace. The path comes back before the site: after the settle the page
// reloads, plays on past where it stalled, and the card is gone.
TEST_F(PlayerRecoveryEngine, AStallWithThePathDownShowsTheNetworkCardAndThePathsReturnReloadsThePage) {
    LogCapture log;
    gate_.hold(80000);  // the file's first bytes: the index and about 1.9 s of the clip
    EngineRig rig(origin(), state_.path());
    PipSession& session = rig.open("heldLive001");
    // The path goes down only once the page waits at the end of what it
    // holds: down before the first frame, a slow start's wait counted as the
    // stall; down while it played, the bytes could run out first on a loaded
    // machine, where the report of playing comes late. A hang guard: the page
    // plays within seconds, but far later on a loaded machine.
    // (A busy machine may make it wait a moment before; the path then goes
    // down a little early, which the steps below allow.)
    bool waited = false;
    ASSERT_TRUE(waitUntil(
        [&] {
            waited = waited || (session.reports().hasPlayed && session.reports().stalled);
            return waited;
        },
        60000))
        << "never played to the end of the first bytes\n"
        << networkLines(log) << heldMedia(session);
    rig.player->setOnline(false);
    // Half a second more of the clip: it plays, and its bytes stop with the path down.
    gate_.hold(104000);
    ASSERT_TRUE(waitUntil(
        [&] { return log.contains("stall: heldLive001 stopped getting data (online=Optional(false))"); }, 30000))
        << networkLines(log) << heldMedia(session);
    ASSERT_TRUE(waitUntil([&] { return session.state().failure() == PlaybackFailure::network; }, 30000))
        << networkLines(log);
    EXPECT_FALSE(session.failureCard()->isHidden());

    rig.player->setOnline(true);
    ASSERT_TRUE(waitUntil([&] { return session.state().reconnectReloads == 1; }, 15000)) << networkLines(log);
    EXPECT_TRUE(log.contains("reconnect: path settled, reloading heldLive001 (#1, stalled=true)")) << networkLines(log);
    gate_.open();
    EXPECT_TRUE(EngineRig::waitForAnswer(
        session, QStringLiteral("(() => { const v = document.querySelector('video'); return v.currentTime > 3; })()"),
        Json(true), 20000));
    EXPECT_EQ(session.state().failure(), std::nullopt);
    EXPECT_TRUE(session.failureCard()->isHidden());
}

// A clip no decoder reads: the page's media error brings the recovery's
// reload with the page forced to H.264 (its rejects locked).
TEST_F(PlayerRecoveryEngine, AMediaErrorReloadsThePageForcedToH264) {
    LogCapture log;
    EngineRig rig(origin(), state_.path());
    PipSession& session = rig.open("brokenClip01");
    ASSERT_TRUE(waitUntil([&] { return log.contains("reload 1/3 in 2.000000s, quality capped at hd720"); }, 20000));
    EXPECT_TRUE(EngineRig::waitForAnswer(session, QStringLiteral("window.__telCodecRejectsLocked === true"), Json(true),
                                         20000));
    EXPECT_EQ(EngineRig::run(session, QStringLiteral("window.__telCodecRejects.includes('vp09')")).value, Json(true));
}

}  // namespace
}  // namespace telvane::test
