/*
 * Turns a viewport height, a content height and a scroll offset into the slim indicator's track,
 * thumb length, travel and thumb position. It also takes the track and thumb fills from the
 * palette.
 */
#include "TelvaneCore/Tray/OverflowCategoryScroll.h"

#include <algorithm>

namespace telvane::OverflowCategoryScroll {

ThinOverflowScroller ThinOverflowScroller::of(double viewport, double contentHeight, double offset) {
    // Worked example: viewport 200, content 800, offset 300. The track is 188, the ratio 0.25 and
    // the thumb 47. The travel is 141 and the fraction 300/600 = 0.5, so thumbY is 70.5.
    const double track = std::max(viewport - 2 * verticalInset, 1.0);
    const double ratio = viewport / std::max(contentHeight, 1.0);
    const double thumb = std::max(track * std::min(ratio, 1.0), minimumThumb);
    const double travel = std::max(track - thumb, 1.0);
    // When the content fits the viewport the divisor floors at 1, so the offset is clamped to 0 or
    // 1 instead of dividing by zero or a negative number.
    const double fraction = std::clamp(offset / std::max(contentHeight - viewport, 1.0), 0.0, 1.0);
    return {track, thumb, travel, fraction * travel};
}

RGBAColor ThinOverflowScroller::trackFill(const ThemePalette& palette) { return palette.wash(0.024, 0.04); }

RGBAColor ThinOverflowScroller::thumbFill(const ThemePalette& palette) { return palette.wash(0.09, 0.15); }

ThinOverflowScroller indicator(double cap, const ScrollMetrics& metrics) {
    return ThinOverflowScroller::of(cap, metrics.height, metrics.offset());
}

}  // namespace telvane::OverflowCategoryScroll
