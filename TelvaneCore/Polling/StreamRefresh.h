#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <asio/thread_pool.hpp>

#include "TelvaneCore/Catalog/CatalogClient.h"
#include "TelvaneCore/Catalog/LiveStatusBatch.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Polling/LoadEvidence.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

struct RefreshOutcome {
    std::vector<LiveSnapshot> streams;  // in the input's order
    bool usedBatch = false;             // every stream came from the batch: no catalog call
    std::set<std::string> apiEnded;     // batch answers that ended the stream
    LoadEvidence evidence;

    bool operator==(const RefreshOutcome&) const = default;
};

// Re-reads the streams a channel holds: from the tick's batch when it covers
// every one, else one request per video unless the bot wall holds them back.
// A stream without a usable fresh answer stays only while it is the
// channel's own and live or freshly upcoming. Blocks; re-reads run on `pool`.
RefreshOutcome refreshStreams(asio::thread_pool& pool, const std::vector<LiveSnapshot>& streams, CatalogClient& catalog,
                              const FollowedChannel& channel, const std::optional<LiveStatusBatch>& batch, Date now);

}  // namespace telvane
