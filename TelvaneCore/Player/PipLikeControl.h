#pragma once

#include <string_view>

#include "TelvaneCore/Player/PipLike.h"

namespace telvane {

// How the like heart is drawn.
enum class PipLikeDisplay { hidden, outlined, filled };

constexpr std::string_view symbol(PipLikeDisplay display) {
    return display == PipLikeDisplay::filled ? "heart.fill" : "heart";
}

// A window's like heart: the page's last report, and whether the viewer
// liked from the window since. There is no unlike from the window.
struct PipLikeControl {
    enum class Phase { watching, liked };

    PipLike report = PipLike::unknown;
    Phase phase = Phase::watching;

    PipLikeDisplay display() const;
    bool acceptsClick() const { return report == PipLike::off && phase == Phase::watching; }

    // A report of `off` makes the heart clickable again.
    void received(PipLike like);

    // True when the page must be asked to like the video; the heart fills at once.
    bool clicked();

    bool operator==(const PipLikeControl&) const = default;
};

}  // namespace telvane
