#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

struct Fit {
    std::optional<PipAudienceLabel> label;
    bool showsRightRules = false;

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
Fit fit(const PipAudience& audience, double barWidth, bool offersSeen, bool offersStreamPicker);

}  // namespace PipAudienceFormat

}  // namespace telvane
