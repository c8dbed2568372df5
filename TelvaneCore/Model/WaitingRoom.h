#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// Upcoming streams listed without a usable start wait here, stamped with
// their first sighting, until they are superseded or have waited too long.
namespace WaitingRoom {

inline constexpr double undatedGrace = 5400;

enum class Expiry { aged, superseded };

// Stamped, and neither started nor ended (the schedule is not consulted).
bool isUndated(const LiveSnapshot& snapshot);

// The stamp only ever moves earlier, to the remembered first sighting; a
// stream that started or ended loses it; none is ever added.
std::vector<LiveSnapshot> stamping(const std::vector<LiveSnapshot>& snapshots, Date now,
                                   const std::function<std::optional<Date>(std::string_view videoId)>& firstSeen);

// Superseded (another stream started after the stamp) wins over aged.
[[nodiscard]] std::optional<Expiry> expiry(const LiveSnapshot& snapshot, const std::vector<LiveSnapshot>& streams,
                                           Date now);

}  // namespace WaitingRoom

template <>
struct EnumText<WaitingRoom::Expiry> {
    static constexpr std::array<std::pair<WaitingRoom::Expiry, std::string_view>, 2> names{{
        {WaitingRoom::Expiry::aged, "aged"},
        {WaitingRoom::Expiry::superseded, "superseded"},
    }};
};

}  // namespace telvane
