#pragma once

#include <set>
#include <string>
#include <vector>

#include <asio/thread_pool.hpp>

#include "TelvaneCore/Catalog/CatalogClient.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// An upcoming stream that kept waiting this long is no longer believed.
inline constexpr double upcomingSinceStaleAfter = 5400;
inline constexpr double scheduledStartStaleAfter = 14400;

// Waiting more than 5400 s since `upcomingSince`, or, without it, more than
// 14400 s past `scheduledStart`; never without either date.
bool isStaleUpcoming(const LiveSnapshot& snapshot, Date now);

// Whether a stream the site gave no fresh answer about is still believed:
// only while it provably is the channel's own and live or freshly upcoming.
bool believedUnanswered(const LiveSnapshot& stream, const FollowedChannel& channel, Date now);

// Re-reads every upcoming stream that needs a check (an undated one whose id
// is in `skipIds` passes unchecked) and keeps it only when the site still
// calls it upcoming or live, replaced by the fresh answer. Other streams pass
// unchanged; the order stays. With `keptUnanswered`, an undated stream the
// site gave no answer about stays as it was listed, start unknown, while it
// is believed (the waiting room ends its wait), and its id is noted there:
// a check that could not be made says nothing of whether it is scheduled.
// Blocks; the re-reads run on `pool`.
std::vector<LiveSnapshot> checkUpcomingStreams(asio::thread_pool& pool, const std::vector<LiveSnapshot>& streams,
                                               CatalogClient& catalog, const FollowedChannel& channel, Date now,
                                               const std::set<std::string>& skipIds,
                                               std::set<std::string>* keptUnanswered = nullptr);

}  // namespace telvane
