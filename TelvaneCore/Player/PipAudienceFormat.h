#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Player/PipAudience.h"

namespace telvane {

// One audience text, with the symbol shown beside it.
struct PipAudienceLabel {
    std::string text;
    std::optional<std::string> symbol;

    bool operator==(const PipAudienceLabel&) const = default;
};

// Turns a window's audience into texts and picks the longest that fits the bar.
namespace PipAudienceFormat {

inline constexpr double glyphWidth = 6.3;
inline constexpr double symbolWidth = 12;
inline constexpr double titleKeep = 160;
inline constexpr double shortKeep = 30;

// The texts of the bar, each in its own weight.
enum class BarText { pip, handle, title, audience };

// What the bar's fonts make of its texts, in points: the fit works from
// these widths, the bar's set sizes (buttons, rules, paddings) besides.
struct Measure {
    std::function<double(std::string_view text, BarText style)> text;
    double glyphs = 0;  // the grip and "PiP" together
    double symbol = 0;  // a symbol with its gap before an audience text
};
// The design's estimates: 6.3 points a character, 30 for the grip and
// "PiP", 12 for a symbol.
Measure estimated();

// A cut text ends in the ellipsis and keeps at least its first five
// characters; with less room it is left out rather than shown as "@a…".
inline constexpr std::string_view ellipsis = "\u2026";
inline constexpr std::size_t leastShown = 5;

struct Fit {
    std::optional<PipAudienceLabel> label;
    bool showsRightRules = false;
    // The least the row leaves the handle and the title (from the drawn
    // fit; 0 from the estimates, which do not know them).
    double handleRoom = 0;
    double titleRoom = 0;
    // What the row has no room for is left out whole, with the rule before
    // it: the title first, then the handle, then "PiP".
    bool showsPip = true;
    bool showsHandle = true;
    bool showsTitle = true;

    bool operator==(const Fit&) const = default;
};

// 1234567 gives "1,234,567".
std::string grouped(std::int64_t number);
// Cut, never rounded: 1999 gives "1.99K".
std::string shortCount(std::int64_t number);
[[nodiscard]] std::optional<std::string> full(const PipAudience& audience);
[[nodiscard]] std::optional<std::string> fullWithoutLikes(const PipAudience& audience);
[[nodiscard]] std::optional<std::string> compact(const PipAudience& audience);
[[nodiscard]] std::optional<PipAudienceLabel> single(const PipAudience& audience);
double width(const PipAudienceLabel& label);
// From the estimates, the texts beside it unknown: the label that leaves
// the title its kept room.
Fit fit(const PipAudience& audience, double barWidth, bool offersSeen, bool offersStreamPicker);
// From the drawn widths of the whole row: the handle counted whole, the
// title given its share, which is the kept room, or as much as the label
// takes when that is more, or its whole width when that is less. The rules
// between the right-hand groups show when the texts keep that much (or 100)
// besides them. The handle and the title share what is left: both whole
// where they fit, else half each, what one does not need going to the other,
// but each at least its least cut; where that much is not there for both,
// the title gives way, then the handle, then "PiP", so the bar's buttons and
// what it keeps never overrun it.
Fit fit(const PipAudience& audience, double barWidth, bool offersSeen, bool offersStreamPicker,
        const std::string& handle, const std::string& title, const Measure& measure);

}  // namespace PipAudienceFormat

}  // namespace telvane
