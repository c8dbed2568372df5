/*
 * Formats a window's audience as text and chooses which form of it fits in the bar beside the
 * channel handle and title. fitRow tries four labels, from fullest down to a single label with an
 * icon, and takes the first that fits beside the whole handle and a kept share of the title. It
 * then decides whether the right-hand rules still fit. shareTexts divides whatever remains between
 * handle and title, giving up the title first and then the handle. The two fit overloads differ
 * only in measuring: one estimates glyph widths and has no texts, the other uses the caller's
 * Measure.
 */
#include "TelvaneCore/Player/PipAudienceFormat.h"

#include <algorithm>
#include <array>
#include <vector>

#include <fmt/format.h>

#include "TelvaneCore/Player/PipChromeBar.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane::PipAudienceFormat {

namespace {

constexpr std::string_view dot = " \u00B7 ";

std::optional<std::string> joined(const std::vector<std::string>& parts) {
    if (parts.empty()) return std::nullopt;
    std::string out = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) out += std::string(dot) + parts[i];
    return out;
}

}  // namespace

std::string grouped(std::int64_t number) { return text::groupedDigits(number); }

std::string shortCount(std::int64_t number) {
    // Numbers below 1000, negatives included, print whole with no unit.
    if (number < 1000) return std::to_string(number);
    std::int64_t divisor = 1'000'000'000;
    char unit = 'B';
    if (number < 1'000'000) {
        divisor = 1'000;
        unit = 'K';
    } else if (number < 1'000'000'000) {
        divisor = 1'000'000;
        unit = 'M';
    }
    // Keeps about three significant digits: 1.23K, 12.3K, 123K.
    const int decimals = number / divisor < 10 ? 2 : number / divisor < 100 ? 1 : 0;
    const std::int64_t power = decimals == 2 ? 100 : decimals == 1 ? 10 : 1;
    // number × power ÷ divisor, without the product's overflow.
    const std::int64_t scaled = number / (divisor / power);
    std::string text = std::to_string(scaled / power);
    if (decimals > 0 && scaled % power > 0) {
        std::string fraction = fmt::format("{:0{}}", scaled % power, decimals);
        // Trailing zeros are stripped, so 1,500 shows as 1.5K. A zero remainder skips the fraction
        // altogether, so 2,000 shows as 2K.
        fraction.erase(fraction.find_last_not_of('0') + 1);
        text += "." + fraction;
    }
    return text + unit;
}

std::optional<std::string> full(const PipAudience& audience) {
    std::vector<std::string> parts;
    if (audience.watching) parts.push_back(grouped(*audience.watching) + " watching");
    if (audience.likes) parts.push_back(grouped(*audience.likes) + (*audience.likes == 1 ? " like" : " likes"));
    if (audience.subscribers) parts.push_back(*audience.subscribers + " subscribers");
    return joined(parts);
}

std::optional<std::string> fullWithoutLikes(const PipAudience& audience) {
    PipAudience withoutLikes = audience;
    withoutLikes.likes.reset();
    return full(withoutLikes);
}

std::optional<std::string> compact(const PipAudience& audience) {
    if (!audience.watching && !audience.subscribers) return std::nullopt;
    // Subscribers alone read as "subs". When both are present, the shortened watching count and
    // the subscribers join with the dot.
    if (!audience.watching) return *audience.subscribers + " subs";
    if (audience.subscribers) return shortCount(*audience.watching) + std::string(dot) + *audience.subscribers;
    return shortCount(*audience.watching) + " watching";
}

std::optional<PipAudienceLabel> single(const PipAudience& audience) {
    if (audience.watching) return PipAudienceLabel{shortCount(*audience.watching), "eye"};
    if (audience.subscribers) return PipAudienceLabel{*audience.subscribers, "person.2.fill"};
    return std::nullopt;
}

double width(const PipAudienceLabel& label) {
    return static_cast<double>(text::graphemeCount(label.text)) * glyphWidth + (label.symbol ? symbolWidth : 0);
}

namespace {

// The row the fit works on: its fixed parts and what the texts beside the label need.
struct Row {
    double fixed = 0;       // everything but the texts and the right-hand rules
    double rightRules = 0;  // the rules between the right-hand groups
    double handle = 0;      // counted whole
    std::optional<double> title;
    std::function<double(const PipAudienceLabel&)> labelWidth;
    // What each shows cut at least (leastShown).
    double handleLeast = 0;
    double titleLeast = 0;
};

// Shares `room` between the handle and the title: each keeps half, what one
// does not need going to the other, and each at least its least. Where both
// leasts are not there, the title goes, and its rule leaves the handle more;
// where not even the handle's is, the handle goes too, and where the row
// still overruns the bar, "PiP".
void shareTexts(Fit& out, double room, const Row& row) {
    const double title = *row.title;
    if (room >= row.handleLeast + row.titleLeast) {
        // The handle takes half the room, or whatever the title leaves if that is more, capped at
        // its whole width; the title gets the rest. Example: room 100, handle 80, title 20 gives
        // 80 and 20.
        out.handleRoom = std::min(row.handle, std::max(std::min(row.handle, room / 2), room - title));
        out.titleRoom = room - out.handleRoom;
        // Whichever text fell under its least is raised at the other's cost. The sum stays at
        // room, which the check above allows.
        if (out.handleRoom < row.handleLeast) {
            out.handleRoom = row.handleLeast;
            out.titleRoom = room - row.handleLeast;
        } else if (out.titleRoom < row.titleLeast) {
            out.titleRoom = row.titleLeast;
            out.handleRoom = room - row.titleLeast;
        }
        return;
    }
    out.showsTitle = false;
    out.titleRoom = 0;
    room += PipChromeBar::ruleSpan;
    if (room >= row.handleLeast) {
        out.handleRoom = std::min(row.handle, room);
        return;
    }
    out.showsHandle = false;
    out.handleRoom = 0;
    // With the handle gone, another rule's span is counted back, and "PiP" shows only if that
    // brings room to zero or above.
    out.showsPip = room + PipChromeBar::ruleSpan >= 0;
}

Fit fitRow(const PipAudience& audience, double barWidth, const Row& row) {
    const double room = barWidth - row.fixed;
    const double rule = PipChromeBar::ruleSpan;
    // What the handle and the title need beside a label of width `w` kept with `keep`.
    const auto titleShare = [&](double keep, double w) {
        return row.title ? std::min(*row.title, std::max(keep, w)) : keep;
    };
    const auto ruledNeed = [&](double share) {
        // What the texts need if the right-hand rules stay: the whole handle plus the title share
        // raised to textFloor, capped by the title's width.
        return row.handle + (row.title ? std::min(*row.title, std::max(share, PipChromeBar::textFloor))
                                       : std::max(share, PipChromeBar::textFloor));
    };

    struct Candidate {
        std::optional<PipAudienceLabel> label;
        double keep;
    };
    const auto plain = [](std::optional<std::string> text) -> std::optional<PipAudienceLabel> {
        if (!text) return std::nullopt;
        return PipAudienceLabel{std::move(*text), std::nullopt};
    };
    // Ordered fullest first, so a narrowing bar falls through to compact and then to the single
    // label with its icon.
    const std::array<Candidate, 4> candidates{{
        {plain(full(audience)), titleKeep},
        {plain(fullWithoutLikes(audience)), titleKeep},
        {plain(compact(audience)), shortKeep},
        {single(audience), shortKeep},
    }};
    Fit out;
    double taken = 0;  // by the label and its rule
    for (const auto& candidate : candidates) {
        if (!candidate.label) continue;
        const double w = row.labelWidth(*candidate.label);
        const double share = titleShare(candidate.keep, w);
        // The right-hand rules are not counted here; whether they show is decided after a label is
        // chosen.
        if (w + rule + row.handle + share > room) continue;
        out.label = candidate.label;
        out.showsRightRules = ruledNeed(share) <= room - row.rightRules - (w + rule);
        taken = w + rule;
        break;
    }
    if (!out.label) {
        out.showsRightRules =
            row.handle + (row.title ? std::min(*row.title, PipChromeBar::textFloor) : PipChromeBar::textFloor) <=
            room - row.rightRules;
    }
    // Without a title, which is always the case for the estimating overload, only the label and
    // the rules are decided.
    if (!row.title) return out;
    // The texts share whatever the label, its rule and, when shown, the right-hand rules leave.
    shareTexts(out, room - taken - (out.showsRightRules ? row.rightRules : 0), row);
    return out;
}

}  // namespace

Measure estimated() {
    return {[](std::string_view text, BarText) { return static_cast<double>(text::graphemeCount(text)) * glyphWidth; },
            PipChromeBar::leftGlyphs, symbolWidth};
}

Fit fit(const PipAudience& audience, double barWidth, bool offersSeen, bool offersStreamPicker) {
    const double fixed = PipChromeBar::fixedWidth(offersSeen, offersStreamPicker, false);
    return fitRow(audience, barWidth,
                  {fixed, PipChromeBar::fixedWidth(offersSeen, offersStreamPicker, true) - fixed, 0, std::nullopt,
                   [](const PipAudienceLabel& label) { return width(label); }});
}

Fit fit(const PipAudience& audience, double barWidth, bool offersSeen, bool offersStreamPicker,
        const std::string& handle, const std::string& title, const Measure& measure) {
    const double fixed = PipChromeBar::fixedWidth(offersSeen, offersStreamPicker, false, measure.glyphs);
    const auto least = [&](const std::string& text, BarText style) {
        const double whole = measure.text(text, style);
        // A text's least is the smaller of the whole text and its first leastShown graphemes plus
        // the ellipsis, so a short text never costs more than itself.
        return std::min(whole, measure.text(text::graphemePrefix(text, leastShown) + std::string(ellipsis), style));
    };
    return fitRow(audience, barWidth,
                  {fixed, PipChromeBar::fixedWidth(offersSeen, offersStreamPicker, true, measure.glyphs) - fixed,
                   measure.text(handle, BarText::handle), measure.text(title, BarText::title),
                   [&](const PipAudienceLabel& label) {
                       return measure.text(label.text, BarText::audience) + (label.symbol ? measure.symbol : 0);
                   },
                   least(handle, BarText::handle), least(title, BarText::title)});
}

}  // namespace telvane::PipAudienceFormat
