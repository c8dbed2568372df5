/*
 * Smooths successive statistics samples: frame rate and buffer are blended with an exponential
 * moving average, and dropped frames are measured over a sliding window of the last 20 counter
 * samples. accept updates the averages, then the window, then builds a Reading whose lines are the
 * formatted page statistics. reset restores the empty state.
 */
#include "TelvaneCore/Player/PipStatsSmoother.h"

#include <algorithm>
#include <cmath>

#include "TelvaneCore/Player/PipStatsFormat.h"

namespace telvane {

namespace {

// Example with alpha 0.3: sample 60 and average 50 give 18 + 35 = 53. Without a finite average the
// sample is taken as is, so the first reading is not pulled toward zero.
double blended(double sample, const std::optional<double>& smoothed) {
    if (smoothed && std::isfinite(*smoothed))
        return sample * PipStatsSmoother::alpha + *smoothed * (1 - PipStatsSmoother::alpha);
    return sample;
}

}  // namespace

PipStatsSmoother::Reading PipStatsSmoother::accept(const PipStats& sample) {
    // A non-positive or missing frame rate leaves the previous average untouched.
    if (sample.fps && std::isfinite(*sample.fps) && *sample.fps > 0) fps = blended(*sample.fps, fps);
    // A negative buffer is clamped to 0 before it is blended.
    if (sample.buf && std::isfinite(*sample.buf)) buffer = blended(std::max(*sample.buf, 0.0), buffer);

    // Both counters must be present and non-negative for the sample to enter the window.
    if (sample.df && sample.tf && *sample.df >= 0 && *sample.tf >= 0) {
        // Counters that went back started over (a reload, another video).
        if (!frameSamples.empty() &&
            (*sample.tf < frameSamples.back().total || *sample.df < frameSamples.back().dropped))
            frameSamples.clear();
        frameSamples.push_back({*sample.df, *sample.tf});
        // Keeps only the newest droppedWindowSamples entries by erasing the oldest ones.
        if (frameSamples.size() > droppedWindowSamples)
            frameSamples.erase(frameSamples.begin(),
                               frameSamples.end() - static_cast<std::ptrdiff_t>(droppedWindowSamples));
    }

    Reading reading;
    // Computed after the window update, so the current sample is already counted.
    reading.droppedWindowPercent = droppedWindowPercent();
    reading.stats = sample;
    // The smoothed values replace the sample's own, so a sample without fps still shows the
    // previous average.
    reading.stats.fps = fps;
    reading.stats.buf = buffer;
    reading.lines =
        PipStatsFormat::lines(reading.stats, reading.droppedWindowPercent, std::nullopt, std::nullopt, std::nullopt);
    return reading;
}

std::optional<double> PipStatsSmoother::droppedWindowPercent() const {
    // Needs two samples to form a difference. Example: 10 of 1000, then 16 of 1600 gives 6 of 600,
    // or 1%.
    if (frameSamples.size() < 2) return std::nullopt;
    const FrameSample& first = frameSamples.front();
    const FrameSample& last = frameSamples.back();
    const std::int64_t total = last.total - first.total;
    const std::int64_t dropped = last.dropped - first.dropped;
    // No frames between the first and last sample means no percentage.
    if (total < 1 || dropped < 0) return std::nullopt;
    return static_cast<double>(dropped) * 100 / static_cast<double>(total);
}

}  // namespace telvane
