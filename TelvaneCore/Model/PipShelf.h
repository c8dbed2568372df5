#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Model/ShelfPill.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// The strip of plugin pills hanging under a player window, or the band along
// the bottom of the screen in full screen (beside which the chat column may
// take the screen's right side). Screen coordinates, y up.
namespace PipShelf {

enum class SizeClass { tiny, regular, fullScreen };

inline constexpr double regularHeight = 26;
inline constexpr double tinyHeight = 22;
inline constexpr double gap = 2;  // between the resize bar and the strip
inline constexpr double fullScreenBandHeight = 34;
inline constexpr double fullScreenColumnFraction = 0.26;
inline constexpr double columnSlideSeconds = 0.25;
inline constexpr double columnHeaderHeight = 28;
inline constexpr double columnHairline = 1;
inline constexpr std::string_view columnTitle = "LIVE CHAT";
inline constexpr double videoFrameSeconds = 0.25;
inline constexpr double tinyWidth = 320;
inline constexpr double tinyHeightLimit = 200;
// The resize bar the strip hangs under.
inline constexpr double resizeBarHeight = 16;

struct FullScreenSplit {
    Rect video;
    std::optional<Rect> band;
    std::optional<Rect> column;
    bool operator==(const FullScreenSplit&) const = default;
};

// `fullScreen` when full screen; `tiny` under 320 wide or 200 high.
SizeClass sizeClass(double videoWidth, double videoHeight, bool fullScreen);
double height(SizeClass sizeClass);
// As wide as the player, under its resize bar with a 2-point gap.
Rect frame(const Rect& pip, SizeClass sizeClass);
// The band along the bottom under the video only; the column the whole
// height at the right, 26 % of the width (rounded).
FullScreenSplit fullScreenSplit(const Rect& screen, bool band, bool column);
bool bandVisible(const std::vector<ShelfPill>& pills);

}  // namespace PipShelf

template <>
struct EnumText<PipShelf::SizeClass> {
    static constexpr std::array<std::pair<PipShelf::SizeClass, std::string_view>, 3> names{{
        {PipShelf::SizeClass::tiny, "tiny"},
        {PipShelf::SizeClass::regular, "regular"},
        {PipShelf::SizeClass::fullScreen, "fullScreen"},
    }};
};

}  // namespace telvane
