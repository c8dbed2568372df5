#pragma once

#include <set>
#include <string>
#include <vector>

#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// An upcoming stream is trusted only after a fresh read once its start has
// come without it going live, or when the site listed it without a date.
bool upcomingNeedsCheck(const LiveSnapshot& snapshot, Date now);

// `ids` plus the video id of every upcoming, undated stream of the list, so
// later passes leave those placeholders alone. Ids are only ever added.
std::set<std::string> addUndatableIds(const std::vector<LiveSnapshot>& streams, std::set<std::string> ids, Date now);

}  // namespace telvane
