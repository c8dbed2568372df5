#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// The bar across the top of a player window: fixed glyphs, an optional
// stream-picker button, the title, a spacer and the right-hand button groups
// with thin rules between them when there is room.
namespace PipChromeBar {

enum class Button { seen, audioOnly, stats, chat, pin, close };

// A button, or a thin vertical rule between groups.
struct Slot {
    enum class Kind { button, rule };
    Kind kind = Kind::rule;
    Button button = Button::seen;  // for a button slot

    static constexpr Slot of(Button b) { return {Kind::button, b}; }
    static constexpr Slot rule() { return {}; }

    constexpr bool operator==(const Slot& other) const {
        return kind == other.kind && (kind == Kind::rule || button == other.button);
    }
};

inline constexpr double buttonSide = 22;
inline constexpr double sidePadding = 12;
inline constexpr double titleSize = 11;
inline constexpr double ruleGap = 8;
inline constexpr double ruleLength = 16;
inline constexpr double ruleThickness = 2;
inline constexpr double ruleSpan = 2 * ruleGap + ruleThickness;
inline constexpr double spacerMinimum = 8;
inline constexpr double leftGlyphs = 30;
inline constexpr double textFloor = 100;  // least text room in which the right-hand rules are drawn

// [seen] when offered, then [audioOnly, stats, chat], [pin], [close].
std::vector<std::vector<Button>> rightGroups(bool offersSeen);
// The groups' buttons left to right, a rule before every group but the first when ruled.
std::vector<Slot> rightSlots(bool offersSeen, bool ruled);
int leftRuleCount(bool offersStreamPicker);
// Everything but the title: rules, paddings, glyphs, spacer and buttons;
// `glyphs` the width of the grip and "PiP" together.
double fixedWidth(bool offersSeen, bool offersStreamPicker, bool ruled, double glyphs = leftGlyphs);
// The room left for the title; may be negative.
double textRoom(double barWidth, bool offersSeen, bool offersStreamPicker, bool ruled);

std::string_view audioOnlyHelp(bool on);
std::string_view statsHelp(bool on);

}  // namespace PipChromeBar

template <>
struct EnumText<PipChromeBar::Button> {
    static constexpr std::array<std::pair<PipChromeBar::Button, std::string_view>, 6> names{{
        {PipChromeBar::Button::seen, "seen"},
        {PipChromeBar::Button::audioOnly, "audioOnly"},
        {PipChromeBar::Button::stats, "stats"},
        {PipChromeBar::Button::chat, "chat"},
        {PipChromeBar::Button::pin, "pin"},
        {PipChromeBar::Button::close, "close"},
    }};
};

// The timing of the chrome's show and hide and of the volume display.
// Curves are (x1, y1, x2, y2) of a cubic timing curve.
namespace PipChromeMotion {

inline constexpr double lingerSeconds = 0.3;  // after the pointer leaves
inline constexpr double showSeconds = 0.24;
inline constexpr double hideSeconds = 0.25;
inline constexpr std::array<float, 4> showCurve{0.22f, 1.0f, 0.36f, 1.0f};
inline constexpr std::array<float, 4> hideCurve{0.45f, 0.0f, 0.55f, 1.0f};
inline constexpr double prefsDebounceSeconds = 0.5;  // a window's settings are saved after the last change
inline constexpr double osdShowSeconds = 0.12;
inline constexpr double osdHideSeconds = 0.18;

}  // namespace PipChromeMotion

// The band along the bottom of the video where the site's own controls show.
namespace PipYouTubeChrome {

inline constexpr double controlBandHeight = 64;

}  // namespace PipYouTubeChrome

}  // namespace telvane
