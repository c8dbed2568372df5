/*
 * Works out the right-hand layout of a player window's top bar and the width that everything but
 * the title takes. rightGroups fixes the order of the groups. rightSlots flattens the groups into
 * slots with rules between them. fixedWidth counts those same groups, so the measured width agrees
 * with what is drawn, and textRoom takes that width from the bar.
 */
#include "TelvaneCore/Player/PipChromeBar.h"

namespace telvane::PipChromeBar {

std::vector<std::vector<Button>> rightGroups(bool offersSeen) {
    std::vector<std::vector<Button>> groups;
    // The seen group comes first only when it is offered, so the rule count depends on it: 4
    // groups give 3 rules, 3 groups give 2.
    if (offersSeen) groups.push_back({Button::seen});
    groups.push_back({Button::audioOnly, Button::stats, Button::chat});
    groups.push_back({Button::pin});
    groups.push_back({Button::close});
    return groups;
}

std::vector<Slot> rightSlots(bool offersSeen, bool ruled) {
    std::vector<Slot> slots;
    bool first = true;
    for (const auto& group : rightGroups(offersSeen)) {
        if (!first && ruled) slots.push_back(Slot::rule());
        first = false;
        for (Button b : group) slots.push_back(Slot::of(b));
    }
    return slots;
}

// The left rules are counted whether or not `ruled` is set; only the right-hand rules depend on
// it.
int leftRuleCount(bool offersStreamPicker) { return offersStreamPicker ? 4 : 3; }

double fixedWidth(bool offersSeen, bool offersStreamPicker, bool ruled, double glyphs) {
    const auto groups = rightGroups(offersSeen);
    int buttons = 0;
    for (const auto& g : groups) buttons += static_cast<int>(g.size());
    // With seen, the picker and rules: 4 groups, 6 buttons and 3 right rules give 18·(4+3) +
    // (24+30+8) + 22·(6+1) = 126 + 62 + 154 = 342.
    const int rightRules = ruled ? static_cast<int>(groups.size()) - 1 : 0;
    const int picker = offersStreamPicker ? 1 : 0;
    const double edges = 2 * sidePadding + glyphs + spacerMinimum;
    return ruleSpan * (leftRuleCount(offersStreamPicker) + rightRules) + edges + buttonSide * (buttons + picker);
}

double textRoom(double barWidth, bool offersSeen, bool offersStreamPicker, bool ruled) {
    // Uses the default `leftGlyphs`, so the room matches a bar drawn with the estimated glyph
    // width.
    return barWidth - fixedWidth(offersSeen, offersStreamPicker, ruled);
}

std::string_view audioOnlyHelp(bool on) { return on ? "Show the picture (audio only is on)" : "Audio only"; }

std::string_view statsHelp(bool on) { return on ? "Hide playback stats" : "Show playback stats"; }

}  // namespace telvane::PipChromeBar
