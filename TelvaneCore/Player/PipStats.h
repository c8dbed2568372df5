#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace telvane {

// One statistics sample posted by the player page; every field optional.
struct PipStats {
    std::optional<std::int64_t> vw;    // video width in pixels
    std::optional<std::int64_t> vh;    // video height in pixels
    std::optional<double> fps;         // frames per second shown
    std::optional<std::int64_t> vfps;  // whole-number frame rate beside fps
    std::optional<std::int64_t> df;    // dropped frames so far
    std::optional<std::int64_t> tf;    // total frames so far
    std::optional<double> buf;         // seconds buffered ahead
    std::optional<double> rate;        // playback rate
    std::optional<std::string> q;      // quality now playing
    std::optional<std::string> qb;     // best quality available
    std::optional<std::int64_t> rs;    // media ready state
    std::optional<std::int64_t> ns;    // media network state
    std::optional<double> dl;          // throughput, Mb/s
    std::optional<std::string> id;     // the video the sample belongs to
    std::optional<std::string> cod;    // codec description

    bool isEmpty() const { return *this == PipStats{}; }
    bool operator==(const PipStats&) const = default;
};

}  // namespace telvane
