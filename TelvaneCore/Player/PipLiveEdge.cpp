/*
 * Follows the live edge for one window. apply counts consecutive drifting samples and asks for a
 * seek after three, with seeks kept at least 30 seconds apart; seeked records a seek made from the
 * chip, so the same cooldown covers it. chip reads behind and edgeOnly to pick the chip.
 */
#include "TelvaneCore/Player/PipLiveEdge.h"

#include <cmath>

namespace telvane {

namespace {

// Rounded half away from zero; a distance beyond any integer saturates, and
// one that is not a number reads as 0.
long long wholeSeconds(double seconds) {
    if (std::isnan(seconds)) return 0;
    // This limit stays below the long long maximum, so the cast cannot overflow; 2.5 rounds to 3
    // and −2.5 to −3.
    constexpr double limit = 9.0e18;
    const double rounded = std::round(seconds);
    if (rounded >= limit) return static_cast<long long>(limit);
    if (rounded <= -limit) return -static_cast<long long>(limit);
    return static_cast<long long>(rounded);
}

}  // namespace

std::string PipLiveEdge::summary(const Reading& reading) {
    if (const auto* s = std::get_if<Seconds>(&reading)) {
        return std::to_string(wholeSeconds(s->value)) + "s behind";
    }
    return std::get<AtEdge>(reading).value ? "at the edge" : "behind the edge";
}

PipLiveEdge::Verdict PipLiveEdge::apply(const Sample& sample) {
    if (!sample.isLive) {
        behind.reset();
        edgeOnly = false;
        drifted = 0;
        return Verdict::notLive;
    }
    // A rejoin mode with no threshold keeps drift false, so apply only holds.
    const auto threshold = LiveRejoin::thresholdSeconds(sample.rejoin);
    bool drift = false;
    if (const auto* edge = std::get_if<AtEdge>(&sample.reading)) {
        edgeOnly = true;
        if (edge->value) {
            behind = 0;
            drifted = 0;
            return Verdict::hold;
        }
        // Recording 4 seconds, which is not under atEdgeSeconds, makes chip show BEHIND rather
        // than LIVE.
        behind = atEdgeSeconds;
        drift = threshold.has_value();  // the distance is unknown
    } else {
        const double s = std::get<Seconds>(sample.reading).value;
        // The chip shows 0 for NaN or a negative reading. The drift test uses the raw value, and
        // those fail >=.
        behind = (std::isnan(s) || s < 0) ? 0 : s;
        edgeOnly = false;
        drift = threshold && s >= *threshold;
    }
    // Buffering or a sample with no drift breaks the run, so only three drifting samples in a row
    // lead to a seek.
    if (sample.buffering || !drift) {
        drifted = 0;
        return Verdict::hold;
    }
    drifted += 1;
    if (drifted < confirmSamples) return Verdict::hold;
    // During the cooldown the count is kept, so the first drifting sample after it seeks at once.
    if (lastSeek && sample.now - *lastSeek < cooldownSeconds) return Verdict::hold;
    lastSeek = sample.now;
    drifted = 0;
    // The seek is taken to land on the edge, so the chip shows LIVE until the next report.
    behind = 0;
    return Verdict::seek;
}

void PipLiveEdge::seeked(Date at) {
    lastSeek = at;
    drifted = 0;
    // Only a known distance is zeroed; with no reading the chip stays hidden.
    if (behind) behind = 0;
}

PipLiveChip PipLiveEdge::chip() const {
    // Example: 3.9 behind shows LIVE; 12.4 from a seconds reading shows −12s.
    if (!behind) return PipLiveChip::hidden();
    if (*behind < atEdgeSeconds) return PipLiveChip::atEdge();
    if (edgeOnly) return PipLiveChip::behindEdge();
    return PipLiveChip::behind(wholeSeconds(*behind));
}

}  // namespace telvane
