#pragma once

#include <optional>
#include <string_view>

#include "TelvaneCore/Model/Geometry.h"

namespace telvane {

// The controls under the chrome bar at the window's top right: the share
// button, the like heart and the live chip, laid right to left and kept
// clear of the mute badge at the left. A missing control is not shown.
struct PipCornerRow {
    std::optional<Rect> share;
    std::optional<Rect> heart;
    std::optional<Rect> live;

    static constexpr std::string_view likeLabel = "Like this video";
    static constexpr double heartGap = 8;
    static constexpr double liveWidth = 54;
    // The mute badge ends 12 + 36 points from the window's left edge.
    static constexpr double leftLimit = 12 + 36 + heartGap;

    // Window coordinates, y up. Drops the heart first, then the share button;
    // empty when not even the live chip fits (or there is none to show).
    static PipCornerRow layout(const Rect& shareFrame, bool drawsHeart, bool showsLive);
    static std::optional<Rect> heartFrame(const Rect& shareFrame, bool drawsHeart, bool showsLive) {
        return layout(shareFrame, drawsHeart, showsLive).heart;
    }

    // The share glyph sits 12 points from the right and 12 under the 36-point chrome.
    static constexpr double chromeHeight = 36;
    static constexpr double shareInset = 12;
    static constexpr Size shareSize{36, 32};
    // Its frame in a window of `content` size, y up.
    static Rect shareFrame(Size content);
    // Its frame from the window's top left, with the heart drawn; none when
    // the row leaves it no slot.
    static std::optional<Rect> shareGlyphFrame(Size content, bool showsLive);

    bool operator==(const PipCornerRow&) const = default;
};

}  // namespace telvane
