#pragma once

#include <string>
#include <variant>

namespace telvane {

// The live chip in a player window's corner row.
struct PipLiveChip {
    struct Behind {
        long long seconds = 0;
        bool operator==(const Behind&) const = default;
    };
    enum class Plain { hidden, atEdge, behindEdge, saved };

    std::variant<Behind, Plain> state = Plain::hidden;

    static PipLiveChip behind(long long seconds) { return {Behind{seconds}}; }
    static PipLiveChip hidden() { return {Plain::hidden}; }
    static PipLiveChip atEdge() { return {Plain::atEdge}; }
    static PipLiveChip behindEdge() { return {Plain::behindEdge}; }
    static PipLiveChip saved() { return {Plain::saved}; }

    // "−12s" (a true minus sign), "", "LIVE", "BEHIND", "SAVED".
    std::string title() const;
    bool isVisible() const { return state != std::variant<Behind, Plain>(Plain::hidden); }

    bool operator==(const PipLiveChip&) const = default;
};

}  // namespace telvane
