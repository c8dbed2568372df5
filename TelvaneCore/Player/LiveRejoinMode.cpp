/*
 * Maps each live rejoin mode to its menu words and to the seconds behind the live edge at which a
 * rejoin starts; the off mode has no threshold.
 */
#include "TelvaneCore/Player/LiveRejoinMode.h"

namespace telvane::LiveRejoin {

std::string_view title(LiveRejoinMode mode) {
    switch (mode) {
        case LiveRejoinMode::off: return "Off";
        case LiveRejoinMode::after10s: return "10 s";
        case LiveRejoinMode::after30s: return "30 s";
        case LiveRejoinMode::after60s: return "1 min";
        case LiveRejoinMode::after2m: return "2 min";
        case LiveRejoinMode::after5m: return "5 min";
    }
    // Reached only for a value outside the six enumerators, such as one cast from an integer, and
    // gives an empty title.
    return {};
}

std::optional<double> thresholdSeconds(LiveRejoinMode mode) {
    switch (mode) {
        case LiveRejoinMode::off: return std::nullopt;
        case LiveRejoinMode::after10s: return 10;
        case LiveRejoinMode::after30s: return 30;
        case LiveRejoinMode::after60s: return 60;
        case LiveRejoinMode::after2m: return 120;
        case LiveRejoinMode::after5m: return 300;
    }
    // The same out-of-range value has no threshold, so it behaves like off.
    return std::nullopt;
}

}  // namespace telvane::LiveRejoin
