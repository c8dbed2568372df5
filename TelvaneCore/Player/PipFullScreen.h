#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// A player window filling a whole screen: which screen, when a screen change
// ends it, the key that toggles it and its stacking level.
namespace PipFullScreen {

enum class Phase { windowed, entering, full, exiting };

constexpr bool isActive(Phase phase) { return phase != Phase::windowed; }
// Entering or full: exiting. Windowed or exiting: entering.
constexpr Phase toggled(Phase phase) {
    return phase == Phase::entering || phase == Phase::full ? Phase::exiting : Phase::entering;
}

enum class ExitReason { key, close, screenChange, chrome };

inline constexpr double seconds = 0.3;
inline constexpr std::array<float, 4> controlPoints{0.42f, 0.0f, 0.58f, 1.0f};
inline constexpr double cursorIdleSeconds = 2.5;
// Virtual key codes as the window's key events carry them.
inline constexpr std::uint16_t returnKeyCode = 36;
inline constexpr std::uint16_t keypadEnterKeyCode = 76;

// Shift with Return or keypad Enter, no other modifier.
bool isToggle(std::uint16_t keyCode, bool shift, bool command, bool option, bool control);

// The screen overlapping the window most (earlier on a tie), else the screen
// nearest the window's centre; nothing without screens. Whole frames.
[[nodiscard]] std::optional<Rect> targetFrame(const Rect& window, const std::vector<Rect>& screens);

// True when no screen has exactly the filled frame any more.
bool screenChangeEnds(const Rect& filling, const std::vector<Rect>& screens);

// Above other windows while pinned or while the program is active.
int stackingLevel(bool pinned, bool appActive);

}  // namespace PipFullScreen

template <>
struct EnumText<PipFullScreen::ExitReason> {
    static constexpr std::array<std::pair<PipFullScreen::ExitReason, std::string_view>, 4> names{{
        {PipFullScreen::ExitReason::key, "key"},
        {PipFullScreen::ExitReason::close, "close"},
        {PipFullScreen::ExitReason::screenChange, "screen-change"},
        {PipFullScreen::ExitReason::chrome, "chrome"},
    }};
};

}  // namespace telvane
