#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "TelvaneCore/Support/Json.h"

namespace telvane {

// One statistics sample posted by the player page. Every field is optional;
// the keys are the field names.
struct PipStats {
    std::optional<std::int64_t> vw;    // video width, pixels
    std::optional<std::int64_t> vh;    // video height, pixels
    std::optional<double> fps;         // frames per second shown
    std::optional<std::int64_t> vfps;  // whole-number frame rate beside fps
    std::optional<std::int64_t> df;    // dropped frames so far
    std::optional<std::int64_t> tf;    // total frames so far
    std::optional<double> buf;         // seconds buffered ahead
    std::optional<double> rate;        // playback rate
    std::optional<std::string> q;      // quality playing
    std::optional<std::string> qb;     // best quality available
    std::optional<std::int64_t> rs;    // ready state
    std::optional<std::int64_t> ns;    // network state
    std::optional<double> dl;          // throughput, megabits per second
    std::optional<std::string> id;     // video id of the sample
    std::optional<std::string> cod;    // codec description

    bool isEmpty() const { return *this == PipStats{}; }

    // Missing or null keys stay absent, unknown keys are ignored, and a
    // present key of the wrong type spoils the whole sample.
    [[nodiscard]] static Decoded<PipStats> fromJSON(const Json& j, DateForm form = DateForm::referenceSeconds);
    // Absent fields are left out.
    Json toJSON(DateForm form = DateForm::referenceSeconds) const;

    bool operator==(const PipStats&) const = default;
};

}  // namespace telvane
