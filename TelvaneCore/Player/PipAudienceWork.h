#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "TelvaneCore/Model/AudienceReading.h"
#include "TelvaneCore/Parsing/InnertubeRequest.h"
#include "TelvaneCore/Player/PipScheduler.h"
#include "TelvaneCore/Player/PlayerState.h"

namespace telvane {

// Keeps one window's audience readout current: one "next" request when the
// window takes up a video, then, while the chrome shows over a live stream, a
// refresh every 15 s ± 15 % (never sooner than 1 s after the last step), with
// one fallback "next" request per video when a refresh has no viewer count.
// At most one refresh is in flight; answers of a video the window left, or
// of a loop that was stopped, are dropped.
class PipAudienceWork {
public:
    // What the window is at the moment of asking.
    struct Facts {
        bool torn = false;
        bool local = false;  // a saved copy plays
        std::string videoId;
        bool live = false;       // a live stream: not an upload, not ended, not a saved copy
        bool wantsPoll = false;  // the chrome shows over a live stream in a visible window
    };
    using Reply = std::function<void(std::optional<AudienceReading>)>;
    // Sends the request and answers later on the same thread; no reading for any failure.
    using Fetch = std::function<void(const InnertubeRequest& request, Reply reply)>;

    // `unit` draws from 0 to 1 for the interval's jitter.
    PipAudienceWork(PipScheduler& scheduler, PlayerState& state, std::function<Facts()> facts, Fetch fetch,
                    std::function<double()> unit);
    PipAudienceWork(const PipAudienceWork&) = delete;
    PipAudienceWork& operator=(const PipAudienceWork&) = delete;

    // Uniform from 0 to 1.
    static double drawUnit();

    const std::optional<std::string>& videoId() const { return videoId_; }
    const std::optional<Date>& refreshedAt() const { return refreshedAt_; }
    double interval() const { return interval_; }
    bool fallbackSpent() const { return fallbackSpent_; }
    bool polling() const { return polling_; }

    // Brings the work in line with the window: takes up a new video, starts
    // or stops the loop, clears what no longer holds. Safe to call any time.
    void sync();
    // Stops both requests and follows `videoId` afresh; the interval stays.
    void reset(std::optional<std::string> videoId);
    // Merges a reading asked for `videoId` into the readout.
    void apply(const std::optional<AudienceReading>& reading, const std::string& videoId);

private:
    void step(std::uint64_t loop);
    void refreshed(std::uint64_t loop, const std::string& videoId, const std::optional<AudienceReading>& reading);
    void waitForNext(std::uint64_t loop, double seconds);
    void stopLoop();
    void clear();
    // Whether the loop `loop` of video `videoId` is still the one running.
    bool current(std::uint64_t loop, const std::string& videoId) const;
    void send(std::optional<InnertubeRequest> request, std::function<void(std::optional<AudienceReading>)> then);

    PipScheduler& scheduler_;
    PlayerState& state_;
    std::function<Facts()> facts_;
    Fetch fetch_;
    std::function<double()> unit_;

    std::optional<std::string> videoId_;
    std::optional<Date> refreshedAt_;
    double interval_ = 15.0;
    bool fallbackSpent_ = false;
    bool wasLive_ = false;
    bool polling_ = false;
    std::uint64_t video_ = 0;  // bumped with every reset: the first request's answer is dropped
    std::uint64_t loop_ = 0;   // bumped whenever the loop stops
    PipWorkItem wait_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace telvane
