#pragma once

#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

// The fixed-height scroll area a section's cards move into when they do not
// fit, and its slim indicator drawn in place of the system scroll bars.
namespace OverflowCategoryScroll {

// What the content reports of itself: its height and its top edge in the
// area's coordinates (negative once scrolled up).
struct ScrollMetrics {
    double height = 1;
    double minY = 0;

    // Points scrolled down; 0 while the content is pulled below the top.
    double offset() const { return minY <= 0 ? -minY : 0; }

    bool operator==(const ScrollMetrics&) const = default;
};

// The indicator, in points from the top of its track.
struct ThinOverflowScroller {
    static constexpr double width = 3;
    // Between the indicator and the area's top and bottom edges.
    static constexpr double verticalInset = 6;
    static constexpr double trailingInset = 3;
    static constexpr double minimumThumb = 14;

    double track = 1;
    double thumb = minimumThumb;  // may be longer than a very short track
    double travel = 1;
    double thumbY = 0;

    static ThinOverflowScroller of(double viewport, double contentHeight, double offset);

    static RGBAColor trackFill(const ThemePalette& palette);
    static RGBAColor thumbFill(const ThemePalette& palette);

    bool operator==(const ThinOverflowScroller&) const = default;
};

// The indicator of an area `cap` tall over the content last reported.
ThinOverflowScroller indicator(double cap, const ScrollMetrics& metrics);

}  // namespace OverflowCategoryScroll

}  // namespace telvane
