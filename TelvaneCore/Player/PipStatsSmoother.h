#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Player/PipStats.h"

namespace telvane {

// Steadies a window's statistics samples for display: moving averages of the
// frame rate and buffer, and the share of frames dropped over the latest
// samples rather than since playback began.
struct PipStatsSmoother {
    static constexpr double alpha = 0.3;
    static constexpr std::size_t droppedWindowSamples = 20;

    struct FrameSample {
        std::int64_t dropped = 0;
        std::int64_t total = 0;
        bool operator==(const FrameSample&) const = default;
    };

    struct Reading {
        PipStats stats;  // as posted, with the smoothed frame rate and buffer
        std::optional<double> droppedWindowPercent;
        std::vector<std::string> lines;
        bool operator==(const Reading&) const = default;
    };

    std::vector<FrameSample> frameSamples;  // oldest first
    std::optional<double> fps;
    std::optional<double> buffer;

    Reading accept(const PipStats& sample);
    [[nodiscard]] std::optional<double> droppedWindowPercent() const;
    void reset() { *this = PipStatsSmoother{}; }

    bool operator==(const PipStatsSmoother&) const = default;
};

}  // namespace telvane
