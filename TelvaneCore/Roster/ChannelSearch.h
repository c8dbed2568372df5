#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Roster/ChannelPick.h"

namespace telvane {

// Whether typed text names a channel or is a query, and the reading of the
// site's channel search answer into picks.
namespace ChannelSearch {

inline constexpr std::size_t minQueryLength = 2;
inline constexpr std::size_t maxResults = 8;
inline constexpr std::uint64_t debounceNanoseconds = 400000000;
inline constexpr std::string_view channelsOnlyParams = "EgIQAg%3D%3D";

struct Plan {
    enum class Kind { search, nothing, direct };
    Kind kind = Kind::nothing;
    std::string query;  // search only

    static Plan search(std::string q) { return {Kind::search, std::move(q)}; }
    static Plan nothing() { return {Kind::nothing, {}}; }
    static Plan direct() { return {Kind::direct, {}}; }
    bool operator==(const Plan&) const = default;
};

Plan plan(std::string_view typed);

// Nothing when the bytes are not a JSON object with "contents".
[[nodiscard]] std::optional<std::vector<ChannelPick>> parse(std::string_view bytes);

}  // namespace ChannelSearch

}  // namespace telvane
