/*
 * Keeps one window's audience readout current through an injected scheduler, fetch and facts
 * source. sync reads the window's facts, takes up a new video with one "next" request, and starts
 * or stops the polling loop. step waits out the jittered interval and sends a refresh. refreshed
 * falls back to one "next" request per video when a refresh brings no viewer count. apply merges
 * every answer into the player state. The counters video_ and loop_ and the weak alive_ token let
 * answers that arrive after a reset, a stopped loop or destruction be dropped.
 */
#include "TelvaneCore/Player/PipAudienceWork.h"

#include <algorithm>
#include <random>

#include "TelvaneCore/Parsing/AudienceFeed.h"
#include "TelvaneCore/Site/YouTubeURL.h"

namespace telvane {

namespace {

// The shortest wait between two steps of the loop.
constexpr double minimumAudienceWait = 1;

}  // namespace

// One engine per thread, seeded once from random_device, so draws on different threads share no
// engine.
double PipAudienceWork::drawUnit() {
    thread_local std::mt19937 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

PipAudienceWork::PipAudienceWork(PipScheduler& scheduler, PlayerState& state, std::function<Facts()> facts, Fetch fetch,
                                 std::function<double()> unit)
    : scheduler_(scheduler),
      state_(state),
      facts_(std::move(facts)),
      fetch_(std::move(fetch)),
      unit_(std::move(unit)),
      interval_(PipAudience::refreshSeconds) {}

// The loop is stopped first so a pending wait cannot step the new video. Bumping video_ makes an
// earlier first request's answer fail its check in sync's callback.
void PipAudienceWork::reset(std::optional<std::string> videoId) {
    stopLoop();
    ++video_;
    videoId_ = std::move(videoId);
    refreshedAt_.reset();
    fallbackSpent_ = false;
    wasLive_ = false;
}

void PipAudienceWork::stopLoop() {
    wait_.cancel();
    polling_ = false;
    ++loop_;
}

void PipAudienceWork::clear() {
    // Sets an empty audience only when there is something to clear, sparing a needless state
    // change.
    reset(std::nullopt);
    if (!state_.audience().isEmpty()) state_.setAudience(PipAudience{});
}

void PipAudienceWork::send(std::optional<InnertubeRequest> request,
                           std::function<void(std::optional<AudienceReading>)> then) {
    // Without a request or a fetch, the continuation still runs at once, with no reading.
    if (!request || !fetch_) return then(std::nullopt);
    // The callback holds only a weak reference to alive_, so once this object is destroyed the
    // answer is dropped without touching `this`.
    std::weak_ptr<bool> alive = alive_;
    fetch_(*request, [alive, then = std::move(then)](std::optional<AudienceReading> reading) {
        if (alive.lock()) then(std::move(reading));
    });
}

void PipAudienceWork::sync() {
    const Facts facts = facts_();
    // A torn window, a saved copy or an invalid id leaves nothing to follow: the readout is
    // cleared and the loop stopped.
    if (facts.torn || facts.local || !YouTubeURL::videoIdIsValid(facts.videoId)) return clear();
    if (videoId_ != facts.videoId) {
        reset(facts.videoId);
        state_.setAudience(PipAudience{});
        // The first request counts as a refresh, so the loop's first step waits a full interval
        // rather than asking again at once.
        refreshedAt_ = scheduler_.now();
        const std::uint64_t video = video_;
        send(AudienceFeed::nextRequest(facts.videoId),
             [this, video, id = facts.videoId](std::optional<AudienceReading> reading) {
                 if (video == video_) apply(reading, id);
             });
    } else if (facts.live && !wasLive_) {
        refreshedAt_.reset();  // turned live: ask at the next step
    }
    wasLive_ = facts.live;
    // Once the video is not live, an old watching count no longer holds; subscribers and likes
    // stay.
    if (!facts.live && state_.audience().watching) {
        PipAudience readout = state_.audience();
        readout.watching.reset();
        state_.setAudience(readout);
    }
    if (!facts.wantsPoll) return stopLoop();
    // Only one loop runs; a repeated sync leaves the armed wait alone.
    if (polling_) return;
    polling_ = true;
    // Steps at once; the step itself works out the wait from refreshedAt_.
    waitForNext(loop_, 0);
}

void PipAudienceWork::waitForNext(std::uint64_t loop, double seconds) {
    wait_.arm(scheduler_, seconds, [this, loop] { step(loop); });
}

bool PipAudienceWork::current(std::uint64_t loop, const std::string& videoId) const {
    return loop == loop_ && videoId_ == videoId;
}

void PipAudienceWork::step(std::uint64_t loop) {
    // A stale loop number means stopLoop ran after this wait was armed.
    if (loop != loop_) return;
    const Facts facts = facts_();
    if (facts.torn || !facts.wantsPoll || videoId_ != facts.videoId) {
        // loop_ is not bumped here, so the next sync that wants polling arms a fresh wait.
        polling_ = false;
        return;
    }
    const Date now = scheduler_.now();
    const double remaining = PipAudience::secondsUntilRefresh(refreshedAt_, now, interval_);
    // A positive remaining of 0.2 s is raised to the 1 s minimum.
    if (remaining > 0) return waitForNext(loop, std::max(remaining, minimumAudienceWait));
    refreshedAt_ = now;
    // The next interval is drawn before sending. Without a unit source, the midpoint 0.5 is used.
    interval_ = PipAudience::jitteredRefreshSeconds(unit_ ? unit_() : 0.5);
    send(AudienceFeed::refreshRequest(facts.videoId),
         [this, loop, id = facts.videoId](std::optional<AudienceReading> reading) { refreshed(loop, id, reading); });
}

void PipAudienceWork::refreshed(std::uint64_t loop, const std::string& videoId,
                                const std::optional<AudienceReading>& reading) {
    // Drops answers of a stopped loop or of a video the window left.
    if (!current(loop, videoId)) return;
    const auto next = [this, loop] {
        const double left = PipAudience::secondsUntilRefresh(refreshedAt_, scheduler_.now(), interval_);
        waitForNext(loop, std::max(left, minimumAudienceWait));
    };
    // The loop resumes only after the fallback's answer, so at most one request of the loop is in
    // flight.
    if ((!reading || !reading->viewers) && !fallbackSpent_) {
        fallbackSpent_ = true;
        send(AudienceFeed::nextRequest(videoId), [this, loop, videoId, next](std::optional<AudienceReading> fallback) {
            if (!current(loop, videoId)) return;
            apply(fallback, videoId);
            next();
        });
        return;
    }
    apply(reading, videoId);
    // next counts from refreshedAt_, so time spent waiting for the reply shortens the wait.
    next();
}

void PipAudienceWork::apply(const std::optional<AudienceReading>& reading, const std::string& videoId) {
    // Ignores a missing reading, or one for a video other than the one followed.
    if (!reading || videoId_ != videoId) return;
    const Facts facts = facts_();
    if (facts.torn) return;
    const PipAudience& current = state_.audience();
    PipAudience readout = current;
    // When not live, watching clears. When live, a viewer count of another kind clears it, and no
    // viewer count leaves it as it was.
    if (!facts.live) {
        readout.watching.reset();
    } else if (reading->viewers) {
        readout.watching = reading->viewers->kind == AudienceReading::Viewers::Kind::watching
                               ? std::optional(reading->viewers->count)
                               : std::nullopt;
    }
    // Partial readings keep earlier subscribers and likes.
    if (reading->subscribers) readout.subscribers = reading->subscribers;
    if (reading->likes) readout.likes = reading->likes;
    if (readout != current) state_.setAudience(readout);
}

}  // namespace telvane
