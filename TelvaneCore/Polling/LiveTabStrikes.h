#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TelvaneCore/Catalog/CatalogClient.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Polling/LoadEvidence.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// A live stream whose refresh gave no answer is settled from the channel's
// live tab: listed, it is confirmed; unlisted, it gets a strike, and the
// second strike in a row ends it.

inline constexpr int liveTabStrikeLimit = 2;
// An empty tab this soon after a readable live answer is not believed.
inline constexpr double liveTabEmptyDistrust = 1800;

struct StrikeOutcome {
    std::vector<LiveSnapshot> streams;  // streams ended here carry `actualEnd`
    LiveTabAnswer liveTab = LiveTabAnswer::notAsked();
    LoadEvidence evidence;

    bool operator==(const StrikeOutcome&) const = default;
};

struct LiveTabStrikeDecision {
    std::set<std::string> confirmedIds;
    std::set<std::string> endIds;
    LiveTabStrikeChange::Counts counts;

    bool operator==(const LiveTabStrikeDecision&) const = default;
};

// An unanswered live id and the stream of the channel's list that has it.
using LiveTabStrikePair = std::pair<std::string, std::optional<LiveSnapshot>>;

// The ids of the streams live at `now` that the refresh did not answer, in
// stream order. Empty: the tab need not be asked.
std::vector<std::string> unansweredLiveIds(const std::vector<LiveSnapshot>& streams,
                                           const std::set<std::string>& answeredIds, Date now);

// The strike step once the tab was asked: `tab` is what it listed, none when
// it could not be read (then nothing is struck, confirmed or ended).
StrikeOutcome settleLiveTabStrikes(const std::vector<LiveSnapshot>& streams,
                                   const std::vector<std::string>& unansweredIds,
                                   const std::optional<std::vector<LiveSnapshot>>& tab,
                                   const LiveTabStrikeChange::Counts& strikes,
                                   std::optional<Date> lastReadableLiveAnswer, std::string_view handle, Date now);

// The strike step of a load: asks the live tab only when a live stream went
// unanswered by the refresh, then settles those streams from it. Blocks.
StrikeOutcome liveTabStrikeStep(const std::vector<LiveSnapshot>& streams, const std::set<std::string>& answeredIds,
                                CatalogClient& catalog, const FollowedChannel& channel,
                                const LiveTabStrikeChange::Counts& strikes, std::optional<Date> lastReadableLiveAnswer,
                                Date now);

// Confirms, excuses or strikes each pair, logging one line per pair. Counts
// of ids that are not among the pairs are dropped.
LiveTabStrikeDecision applyLiveTabStrikes(const std::vector<LiveTabStrikePair>& pairs,
                                          const std::vector<LiveSnapshot>& listed,
                                          const LiveTabStrikeChange::Counts& strikes,
                                          std::optional<Date> lastReadableLiveAnswer, std::string_view handle,
                                          Date now);

// The list with `actualEnd` = `at` on every stream whose id is in `ids`.
std::vector<LiveSnapshot> markEnded(const std::vector<LiveSnapshot>& streams, const std::set<std::string>& ids,
                                    Date at);

}  // namespace telvane
