#pragma once

#include <optional>
#include <string>

#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// A player window's chat column: its side, width and frames. Screen points,
// y up; "screen" is the visible frame of the player's screen.
namespace PipChatDock {

// The side of the player the column docks on.
enum class Side { right, left };

// What the column shows.
enum class Mode { liveChat, comments };

inline constexpr double minWidth = 300;
inline constexpr double maxWidth = 720;
inline constexpr double defaultWidth = 394;
// An earlier default: a remembered 380 is read as today's default.
inline constexpr double legacyDefaultWidth = 380;
inline constexpr double liveChatMinimumHeight = 360;
inline constexpr double commentsMinimumHeight = 220;
inline constexpr double tuckInset = 6;
inline constexpr double gap = 0;
// Extra room the other side must offer before a column that no longer fits moves.
inline constexpr double flipHysteresis = 40;

// Between 300 and 720; a width that is not finite gives the default.
double clampWidth(double width);
double rememberedWidth(double width);
double minimumHeight(Mode mode);
bool chatFits(double playerHeight, Mode mode);
// The tool tip of a control that would show the column while it cannot: a
// vertical player never has one, a short one until it is made taller.
std::string unavailableHelp(Mode mode, bool vertical = false);

// The free width beside the player on that side; negative when the player
// overhangs the screen's edge.
double room(const Rect& pip, const Rect& screen, Side at);
// Stays where it fits; moves only when the other side offers enough more.
Side side(const Rect& pip, double width, const Rect& screen, std::optional<Side> current = std::nullopt);
// Shrinks to the side's room, but never below the least width.
double fittedWidth(const Rect& pip, double width, const Rect& screen, Side at);
// The docked column: beside the player, pushed back onto the screen.
Rect frame(const Rect& pip, double width, const Rect& screen, Side at);
Rect frame(const Rect& pip, double width, const Rect& screen, std::optional<Side> current = std::nullopt);
// Hidden behind the player, its outer edge inside the player's edge.
Rect tuckedFrame(const Rect& pip, double width, Side at);

}  // namespace PipChatDock

template <>
struct EnumText<PipChatDock::Side> {
    static constexpr std::array<std::pair<PipChatDock::Side, std::string_view>, 2> names{{
        {PipChatDock::Side::right, "right"},
        {PipChatDock::Side::left, "left"},
    }};
};

template <>
struct EnumText<PipChatDock::Mode> {
    static constexpr std::array<std::pair<PipChatDock::Mode, std::string_view>, 2> names{{
        {PipChatDock::Mode::liveChat, "liveChat"},
        {PipChatDock::Mode::comments, "comments"},
    }};
};

}  // namespace telvane
