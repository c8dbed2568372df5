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
    const int decimals = number / divisor < 10 ? 2 : number / divisor < 100 ? 1 : 0;
    const std::int64_t power = decimals == 2 ? 100 : decimals == 1 ? 10 : 1;
    // number × power ÷ divisor, without the product's overflow.
    const std::int64_t scaled = number / (divisor / power);
    std::string text = std::to_string(scaled / power);
    if (decimals > 0 && scaled % power > 0) {
        std::string fraction = fmt::format("{:0{}}", scaled % power, decimals);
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

Fit fit(const PipAudience& audience, double barWidth, bool offersSeen, bool offersStreamPicker) {
    const double room = barWidth - PipChromeBar::fixedWidth(offersSeen, offersStreamPicker, false);
    const double ruledRoom = barWidth - PipChromeBar::fixedWidth(offersSeen, offersStreamPicker, true);

    struct Candidate {
        std::optional<PipAudienceLabel> label;
        double keep;
    };
    const auto plain = [](std::optional<std::string> text) -> std::optional<PipAudienceLabel> {
        if (!text) return std::nullopt;
        return PipAudienceLabel{std::move(*text), std::nullopt};
    };
    const std::array<Candidate, 4> candidates{{
        {plain(full(audience)), titleKeep},
        {plain(fullWithoutLikes(audience)), titleKeep},
        {plain(compact(audience)), shortKeep},
        {single(audience), shortKeep},
    }};
    for (const auto& candidate : candidates) {
        if (!candidate.label) continue;
        const double w = width(*candidate.label);
        if (w > room - PipChromeBar::ruleSpan - candidate.keep) continue;
        const bool rules =
            std::max(candidate.keep, PipChromeBar::textFloor) <= ruledRoom - (w + PipChromeBar::ruleSpan);
        return {candidate.label, rules};
    }
    return {std::nullopt, PipChromeBar::textFloor <= ruledRoom};
}

}  // namespace telvane::PipAudienceFormat
