#pragma once

namespace telvane {

// The small chip in a player's corner row: how far behind the live edge the
// viewer is, or that the window plays a saved copy.
struct PipLiveChip {
    enum class Kind { behind, hidden, atEdge, behindEdge, saved };

    Kind kind = Kind::hidden;
    int secondsBehind = 0;  // for `behind`

    static constexpr PipLiveChip behind(int seconds) { return {Kind::behind, seconds}; }
    static constexpr PipLiveChip hidden() { return {Kind::hidden, 0}; }
    static constexpr PipLiveChip atEdge() { return {Kind::atEdge, 0}; }
    static constexpr PipLiveChip behindEdge() { return {Kind::behindEdge, 0}; }
    static constexpr PipLiveChip saved() { return {Kind::saved, 0}; }

    constexpr bool operator==(const PipLiveChip&) const = default;
};

}  // namespace telvane
