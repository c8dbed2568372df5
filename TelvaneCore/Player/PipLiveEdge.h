#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "TelvaneCore/Player/LiveRejoinMode.h"
#include "TelvaneCore/Player/PipLiveChip.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// One window's follower of the live edge: turns the page's reports into
// hold, seek or not-live, and into the live chip.
struct PipLiveEdge {
    static constexpr int confirmSamples = 3;
    static constexpr double cooldownSeconds = 30;
    static constexpr double atEdgeSeconds = 4;
    static constexpr double chipWidth = 54;
    static constexpr std::string_view label = "Live edge";

    struct Seconds {
        double value = 0;
        bool operator==(const Seconds&) const = default;
    };
    struct AtEdge {
        bool value = false;
        bool operator==(const AtEdge&) const = default;
    };
    // Seconds behind the edge, or only whether the page is at it.
    using Reading = std::variant<Seconds, AtEdge>;

    // "12s behind", "at the edge", "behind the edge".
    static std::string summary(const Reading& reading);

    struct Sample {
        Reading reading;
        bool isLive = false;
        bool buffering = false;
        LiveRejoinMode rejoin = LiveRejoin::defaultMode;
        Date now;

        static Sample behind(double seconds, bool isLive, bool buffering, LiveRejoinMode rejoin, Date now) {
            return {Seconds{seconds}, isLive, buffering, rejoin, now};
        }
        static Sample atEdge(bool atEdge, bool isLive, bool buffering, LiveRejoinMode rejoin, Date now) {
            return {AtEdge{atEdge}, isLive, buffering, rejoin, now};
        }
        bool operator==(const Sample&) const = default;
    };

    enum class Verdict { hold, seek, notLive };

    std::optional<double> behind;
    bool edgeOnly = false;
    int drifted = 0;
    std::optional<Date> lastSeek;

    Verdict apply(const Sample& sample);
    // The viewer went to the edge by the chip.
    void seeked(Date at);
    void reset() { *this = PipLiveEdge{}; }

    PipLiveChip chip() const;

    bool operator==(const PipLiveEdge&) const = default;
};

}  // namespace telvane
