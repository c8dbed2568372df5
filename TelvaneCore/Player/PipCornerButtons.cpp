/*
 * Works out the player's corner heart and live chip from the like control, the live-edge state,
 * the local flag and the content size. Frames come from PipCornerRow::layout on the share frame,
 * mirrored into the content's top-left coordinates. The heart's display and value, and the chip's
 * visibility and title, depend on those frames.
 */
#include "TelvaneCore/Player/PipCornerButtons.h"

#include "TelvaneCore/Player/PipLocalBadge.h"

namespace telvane {

bool PipCornerButtons::wantsHeart() const {
    // A local copy never has a heart; otherwise the heart shows when liked or when the report is a
    // definite on or off.
    if (isLocal) return false;
    return like.phase == PipLikeControl::Phase::liked || like.report == PipLike::off || like.report == PipLike::on;
}

std::optional<Rect> PipCornerButtons::topLeft(const std::optional<Rect>& frame) const {
    if (!frame || !content) return std::nullopt;
    // Mirrors vertically within the content: with a content height of 200 and a frame whose maxY
    // is 40, y becomes 160.
    return Rect{frame->x, content->height - frame->maxY(), frame->width, frame->height};
}

std::optional<Rect> PipCornerButtons::heartFrame() const {
    if (!content) return std::nullopt;
    return topLeft(PipCornerRow::layout(PipCornerRow::shareFrame(*content), wantsHeart(), treatsAsLive()).heart);
}

PipLikeDisplay PipCornerButtons::likeDisplay() const {
    // Without a frame the heart is hidden, whatever the like phase.
    if (!heartFrame()) return PipLikeDisplay::hidden;
    return like.display();
}

std::optional<std::string> PipCornerButtons::heartValue() const {
    if (likeDisplay() == PipLikeDisplay::filled) return std::string(likedValue);
    return std::nullopt;
}

PipLiveChip PipCornerButtons::chip() const { return isLocal ? PipLiveChip::saved() : liveEdge.chip(); }

std::optional<Rect> PipCornerButtons::chipFrame() const {
    if (!content || !(treatsAsLive() || isLocal)) return std::nullopt;
    // Laid out with the live flag set, so a local copy's chip takes the live chip's place.
    return topLeft(PipCornerRow::layout(PipCornerRow::shareFrame(*content), wantsHeart(), true).live);
}

bool PipCornerButtons::chipShows() const {
    if (!chipFrame()) return false;
    // A local chip shows whenever it has a frame; a live one also needs no upload row and a
    // visible chip.
    return isLocal || (!uploadRow && chip().isVisible());
}

std::optional<std::string> PipCornerButtons::chipTitle() const {
    const PipLiveChip value = chip();
    if ((!isLocal && uploadRow) || !value.isVisible()) return std::nullopt;
    return value.title();
}

std::optional<std::string> PipCornerButtons::chipHelp() const {
    if (treatsAsLive()) return std::string(jumpHelp);
    return std::nullopt;
}

std::string_view PipCornerButtons::chipLabel() const { return isLocal ? PipLocalBadge::note : PipLiveEdge::label; }

RGBAColor PipCornerButtons::chipInk(const PipLiveChip& chip) {
    // Any chip other than these two known ones takes the ink for being behind.
    if (chip == PipLiveChip::atEdge()) return atEdgeInk;
    if (chip == PipLiveChip::saved()) return savedInk;
    return behindInk;
}

}  // namespace telvane
