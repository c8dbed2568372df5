#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/ShelfPill.h"
#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

// The colours of a shelf pill and the rules of the strip that holds the
// pills: the first pill of each kind in its fixed slot, and the statistics
// help that only the statistics pill carries.
namespace ShelfPillStyle {

struct Colors {
    RGBAColor bed;   // capsule fill
    RGBAColor edge;  // capsule stroke
    RGBAColor dot;
    RGBAColor ringTrack;
    RGBAColor ringFill;
    bool operator==(const Colors&) const = default;
};

// A paid message stands out in the accent; the others share one look.
Colors colors(ShelfPill::Emphasis emphasis, const ThemePalette& palette);
RGBAColor tone(PipShelfItem::Tone tone, const ThemePalette& palette);

// The strip's three slots: the first statistics, ticker and clock pill.
struct Slots {
    std::optional<ShelfPill> stats;
    std::optional<ShelfPill> ticker;
    std::optional<ShelfPill> clock;
    bool operator==(const Slots&) const = default;
};
Slots firstOfEachKind(const std::vector<ShelfPill>& pills);

// The help hangs on the statistics pill: none without one.
std::optional<std::string> statsHelp(const std::vector<ShelfPill>& pills, std::optional<std::string> help);
// The shelf takes the pointer only for a clock to click or a help to show;
// otherwise clicks fall through to what lies beneath.
bool takesMouse(const std::vector<ShelfPill>& pills, const std::optional<std::string>& help);
// A pill pulses when it first shows fading and each time it turns fading.
bool pulses(std::optional<ShelfPill::Emphasis> before, ShelfPill::Emphasis now);

}  // namespace ShelfPillStyle

}  // namespace telvane
