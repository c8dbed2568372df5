#pragma once

namespace telvane {

// The widths of the player's chrome bar that the audience label fits around.
namespace PipChromeBar {

inline constexpr double buttonSide = 22;
inline constexpr double sidePadding = 12;
inline constexpr double ruleGap = 8;
inline constexpr double ruleThickness = 2;
inline constexpr double ruleSpan = 2 * ruleGap + ruleThickness;
inline constexpr double spacerMinimum = 8;
inline constexpr double leftGlyphs = 30;
// Least text room in which the right-hand rules are drawn.
inline constexpr double textFloor = 100;

constexpr int leftRuleCount(bool offersStreamPicker) { return offersStreamPicker ? 4 : 3; }

// The width everything but the text takes.
constexpr double fixedWidth(bool offersSeen, bool offersStreamPicker, bool ruled) {
    const int buttons = offersSeen ? 6 : 5;
    const int groups = offersSeen ? 4 : 3;
    const int rightRules = ruled ? groups - 1 : 0;
    return ruleSpan * (leftRuleCount(offersStreamPicker) + rightRules) + 2 * sidePadding + leftGlyphs + spacerMinimum +
           buttonSide * (buttons + (offersStreamPicker ? 1 : 0));
}

}  // namespace PipChromeBar

}  // namespace telvane
