#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TelvaneCore/Catalog/APIKeyStatus.h"
#include "TelvaneCore/Catalog/DataAPIQuota.h"
#include "TelvaneCore/Catalog/LiveStatusBatch.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/TelvaneError.h"

namespace telvane {

using QueryItems = std::vector<std::pair<std::string, std::string>>;

// A "videos" request that failed: the error, whether it failed in transport
// (nothing reached the site, so nothing is counted), and the Data API's
// verdict on it.
struct LiveBatchFailure {
    TelvaneError error;
    bool transportFailure = false;
    APIKeyVerdict verdict = APIKeyVerdict::failed({});
};

// One GET to the Data API "videos" path with these query items, 20 s timeout;
// the body, or the failure.
using LiveBatchGet = std::function<std::expected<std::string, LiveBatchFailure>(const QueryItems& query)>;

// The query of one chunk, in the order the Data API call sends it.
QueryItems liveBatchQuery(const std::vector<std::string>& chunk, std::string_view apiKey);

// The batched live-status check of a tick. Nothing without a key, without a
// well-formed id, or while the quota or the key latch holds batches back;
// else one request per chunk, one at a time, stopping at the first failure
// with the chunks answered so far. `clock` dates the quota records.
[[nodiscard]] std::optional<LiveStatusBatch> requestLiveStatusBatch(const std::vector<std::string>& videoIds, Date now,
                                                                    const std::optional<std::string>& apiKey,
                                                                    DataAPIQuota& quota, LiveBatchKeyLatch& latch,
                                                                    const LiveBatchGet& get,
                                                                    const std::function<Date()>& clock);

}  // namespace telvane
