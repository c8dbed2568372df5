/*
 * Runs the batched live-status check of one tick by sending each chunk's query through the
 * supplied `get`, one chunk after another. Each answered or site-charged call is counted in the
 * quota. The verdict on a failure sets the key latch or marks the shared pool exhausted, and the
 * batches parsed from the chunks are merged into one result.
 */
#include "TelvaneCore/Catalog/LiveBatchRequest.h"

#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

// Joins the ids with commas, e.g. {"abc123", "def456"} gives "abc123,def456"; an empty chunk gives
// an empty "id" value.
QueryItems liveBatchQuery(const std::vector<std::string>& chunk, std::string_view apiKey) {
    std::string ids;
    for (const std::string& id : chunk) {
        if (!ids.empty()) ids += ',';
        ids += id;
    }
    return {{"part", "snippet,liveStreamingDetails"},
            {"id", std::move(ids)},
            {"fields", std::string(LiveStatusBatch::fields)},
            {"key", std::string(apiKey)}};
}

std::optional<LiveStatusBatch> requestLiveStatusBatch(const std::vector<std::string>& videoIds, Date now,
                                                      const std::optional<std::string>& apiKey, DataAPIQuota& quota,
                                                      LiveBatchKeyLatch& latch, const LiveBatchGet& get,
                                                      const std::function<Date()>& clock) {
    // These early returns happen before any request, so nothing is counted and neither the latch
    // nor the quota changes.
    if (!apiKey) return std::nullopt;
    const auto chunks = LiveStatusBatch::chunks(videoIds);
    if (chunks.empty() || !quota.allowsLiveBatch(now) || !latch.allows(now)) return std::nullopt;

    const Logger& log = TelLog::catalog();
    std::optional<LiveStatusBatch> batch;
    for (const auto& chunk : chunks) {
        auto body = get(liveBatchQuery(chunk, *apiKey));
        if (!body) {
            const LiveBatchFailure& failure = body.error();
            // A failure counts as a charged "videos" call only when it reached the site and was
            // not a quota or rate refusal.
            if (!failure.transportFailure && !DataAPIQuota::isSearchQuotaError(failure.error)) {
                quota.record(DataAPICall::videos, clock());
            }
            // An invalid key latches batches off for `retryAfter` seconds. A quota refusal marks
            // the pool, so `allowsLiveBatch` stays false for the rest of that Pacific day.
            switch (failure.verdict.kind) {
                case APIKeyVerdict::Kind::invalid:
                    latch.recordRejected(now);
                    log.notice("live batch: key refused — per-video checks for an hour");
                    break;
                case APIKeyVerdict::Kind::quotaExceeded:
                    quota.markPoolExhausted(now);
                    log.notice("live batch: quota refused — per-video checks until Pacific midnight");
                    break;
                case APIKeyVerdict::Kind::working:
                case APIKeyVerdict::Kind::offline:
                case APIKeyVerdict::Kind::failed:
                    log.notice("live batch: could not tell this tick — per-video checks");
                    break;
            }
            // The chunks after a failure are never sent; the result is the batch so far, or
            // nothing if the first chunk failed.
            return batch;
        }
        quota.record(DataAPICall::videos, clock());
        // Any answered call clears an earlier key refusal.
        latch.recordAccepted();
        const auto read = LiveStatusBatch::parse(*body, chunk, now);
        if (!read) {
            log.notice("live batch: unreadable answer — per-video checks for those ids");
            // The call was still counted above; its ids stay uncovered, neither answered nor gone.
            continue;
        }
        batch = batch ? batch->merging(*read) : *read;
    }
    return batch;
}

}  // namespace telvane
