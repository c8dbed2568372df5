/*
 * Lays the share button, like heart and live chip right to left from the share frame, trying fewer
 * controls until the leftmost clears the mute badge, and gives the share glyph's frame in y-up and
 * in top-left window coordinates.
 */
#include "TelvaneCore/Player/PipCornerRow.h"

#include <vector>

namespace telvane {

namespace {

enum class CornerSlot { share, heart, live };

}  // namespace

PipCornerRow PipCornerRow::layout(const Rect& shareFrame, bool drawsHeart, bool showsLive) {
    // Three candidate rows, fullest first: share, heart and live; share and live; live alone.
    // Without a live chip the third row is empty and the loop stops there.
    std::vector<std::vector<CornerSlot>> variants(3);
    variants[0].push_back(CornerSlot::share);
    if (drawsHeart) variants[0].push_back(CornerSlot::heart);
    variants[1].push_back(CornerSlot::share);
    if (showsLive) {
        variants[0].push_back(CornerSlot::live);
        variants[1].push_back(CornerSlot::live);
        variants[2].push_back(CornerSlot::live);
    }
    for (const auto& variant : variants) {
        if (variant.empty()) break;
        PipCornerRow row;
        double right = shareFrame.maxX();
        double leftmost = right;
        for (CornerSlot slot : variant) {
            const double width = slot == CornerSlot::live ? liveWidth : shareFrame.width;
            const Rect r{right - width, shareFrame.minY(), width, shareFrame.height};
            switch (slot) {
                case CornerSlot::share: row.share = r; break;
                case CornerSlot::heart: row.heart = r; break;
                case CornerSlot::live: row.live = r; break;
            }
            leftmost = r.x;
            right = r.x - heartGap;
        }
        // A 200-point-wide window puts share at 152, heart at 108 and live at 46, under the limit
        // of 56, so the next row is tried and puts live at 90, which fits.
        if (leftmost >= leftLimit) return row;
    }
    return {};
}

Rect PipCornerRow::shareFrame(Size content) {
    return {content.width - shareSize.width - shareInset, content.height - chromeHeight - shareInset - shareSize.height,
            shareSize.width, shareSize.height};
}

std::optional<Rect> PipCornerRow::shareGlyphFrame(Size content, bool showsLive) {
    const std::optional<Rect> share = layout(shareFrame(content), true, showsLive).share;
    if (!share) return std::nullopt;
    // Flips y so the frame's top edge is measured down from the window's top.
    return Rect{share->x, content.height - share->maxY(), share->width, share->height};
}

}  // namespace telvane
