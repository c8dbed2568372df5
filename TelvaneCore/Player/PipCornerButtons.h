#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Player/PipCornerRow.h"
#include "TelvaneCore/Player/PipLikeControl.h"
#include "TelvaneCore/Player/PipLiveEdge.h"
#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

// The like heart and the live chip of a window's corner row: what each shows,
// where (window coordinates from the top left) and whether, from the
// window's size, what it plays and the like and live-edge state.
struct PipCornerButtons {
    static constexpr std::string_view jumpHelp = "Jump to the live edge";
    static constexpr std::string_view likedValue = "Liked";
    static constexpr RGBAColor atEdgeInk = rgb(1.0, 0.22, 0.18);
    static constexpr RGBAColor savedInk = rgb(0.44, 0.85, 0.5);
    static constexpr RGBAColor behindInk = rgb(0.96, 0.72, 0.25);

    // No window content: nothing is placed.
    std::optional<Size> content;
    bool isLocal = false;    // a saved copy plays
    bool uploadRow = false;  // the status row is an upload
    PipLikeControl like;
    PipLiveEdge liveEdge;

    bool treatsAsLive() const { return !isLocal && !uploadRow; }
    // Never over a saved copy; once liked, or while the page reports a like state.
    bool wantsHeart() const;
    PipLikeDisplay likeDisplay() const;
    std::optional<Rect> heartFrame() const;
    // "Liked" while filled.
    std::optional<std::string> heartValue() const;

    // Saved for a saved copy, else the follower's.
    PipLiveChip chip() const;
    std::optional<Rect> chipFrame() const;
    bool chipShows() const;
    // None when the title stays as it was (an upload row, or nothing to say).
    std::optional<std::string> chipTitle() const;
    std::optional<std::string> chipHelp() const;
    std::string_view chipLabel() const;
    static RGBAColor chipInk(const PipLiveChip& chip);

private:
    std::optional<Rect> topLeft(const std::optional<Rect>& frame) const;
};

}  // namespace telvane
