/*
 * Decides which recorded player windows reopen at launch, and what a quit keeps for later. plan
 * matches records to channel rows. beforeTick opens rows that need no live check and rows a
 * live-status batch confirms, drops ended broadcasts, and passes every undecided record on.
 * afterTick plans those records against fresh rows within the part of defaultLimit still left.
 * stillWaiting and withWaiting carry records not yet opened into the next snapshot, each keeping
 * its first recorded time.
 */
#include "TelvaneCore/Player/OpenPipRestore.h"

#include <algorithm>
#include <set>

#include "TelvaneCore/Player/PipAutoClose.h"
#include "TelvaneCore/Site/ChannelKey.h"

namespace telvane::OpenPipRestore {

namespace {

// The older of the two: a record never counts as younger than its file.
Date recordedTime(const OpenPipRecord& record, Date writtenAt) {
    // Example: a record dated 100 in a file written at 90 counts as 90, and a record with no date
    // also counts as 90.
    return record.recordedAt ? std::min(*record.recordedAt, writtenAt) : writtenAt;
}

// Strictly over maximumAge, so an age of exactly 43200 still passes.
bool tooOld(Date recorded, Date now) { return now - recorded > maximumAge; }

}  // namespace

std::vector<ChannelStatus> plan(const std::vector<OpenPipRecord>& recorded, const std::vector<ChannelStatus>& rows,
                                std::optional<Date> writtenAt, Date now, int limit) {
    std::vector<ChannelStatus> result;
    // Nothing is planned without a snapshot time, with a limit of zero or less, or when the
    // snapshot itself is too old.
    if (limit <= 0 || !writtenAt || tooOld(*writtenAt, now)) return result;
    std::set<std::string> taken;
    for (const auto& record : recorded) {
        if (result.size() >= static_cast<std::size_t>(limit)) break;
        const std::string key = ChannelKey::normalize(record.handle);
        // Duplicate records of one video yield one row only, because a video already taken is
        // skipped.
        if (key.empty() || record.videoId.empty() || taken.contains(record.videoId)) continue;
        if (tooOld(recordedTime(record, *writtenAt), now)) continue;
        // The row must match both the normalized handle and the video it shows now, so a channel
        // that has moved on to another video does not reopen.
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const ChannelStatus& r) {
            return ChannelKey::normalize(r.channel.handle) == key && r.snapshot.videoId == record.videoId;
        });
        if (row == rows.end()) continue;
        taken.insert(record.videoId);
        result.push_back(*row);
    }
    return result;
}

bool needsLiveCheck(const ChannelStatus& row) { return PipAutoClose::isBroadcast(&row, /*isLocal=*/false); }

std::vector<std::string> liveIdsToConfirm(const std::vector<ChannelStatus>& rows) {
    std::vector<std::string> ids;
    for (const auto& row : rows) {
        if (row.snapshot.videoId && needsLiveCheck(row)) ids.push_back(*row.snapshot.videoId);
    }
    return ids;
}

EarlyDecision beforeTick(const std::vector<OpenPipRecord>& recorded, const std::vector<ChannelStatus>& planned,
                         const std::optional<LiveStatusBatch>& batch, Date now) {
    EarlyDecision decision;
    std::set<std::string> decided;
    for (const auto& row : planned) {
        if (!row.snapshot.videoId) continue;
        const std::string& videoId = *row.snapshot.videoId;
        if (!needsLiveCheck(row)) {
            decision.open.push_back({row, false, Confirmation::recording});
            decided.insert(videoId);
            continue;
        }
        // The row waits for later when no batch applies to it at now or the batch holds no answer
        // for its video.
        if (!batch || !batch->applied(row.snapshot, row.channel.channelId, now)) continue;
        const auto answer = batch->answers.find(videoId);
        if (answer == batch->answers.end()) continue;
        if (answer->second.state == LiveStatusBatch::State::ended) {
            decision.dropped.push_back(videoId);
        } else {
            decision.open.push_back({row, true, Confirmation::api});
        }
        decided.insert(videoId);
    }
    // later keeps whole records, so records that never planned (for lack of a row) also reach
    // afterTick.
    for (const auto& record : recorded) {
        if (!decided.contains(record.videoId)) decision.later.push_back(record);
    }
    return decision;
}

std::vector<Opening> afterTick(const std::vector<OpenPipRecord>& later, const std::vector<ChannelStatus>& rows,
                               std::optional<Date> writtenAt, Date now, int alreadyOpened) {
    std::vector<Opening> openings;
    // Example: with 2 already opened the limit is 1, and with 3 or more plan returns nothing.
    for (auto& row : plan(later, rows, writtenAt, now, defaultLimit - alreadyOpened)) {
        const bool live = needsLiveCheck(row);
        openings.push_back({std::move(row), live, Confirmation::tick});
    }
    return openings;
}

std::vector<OpenPipRecord> stillWaiting(const std::vector<OpenPipRecord>& later, Date writtenAt, int alreadyOpened,
                                        Date now) {
    std::vector<OpenPipRecord> waiting;
    if (alreadyOpened >= defaultLimit) return waiting;
    for (const auto& record : later) {
        const Date recorded = recordedTime(record, writtenAt);
        if (record.videoId.empty() || tooOld(recorded, now)) continue;
        // Each record is stored with its effective time, so a later quit cannot make it look
        // younger.
        waiting.push_back({record.handle, record.videoId, recorded});
    }
    return waiting;
}

std::optional<OpenPipSnapshot> withWaiting(std::optional<OpenPipSnapshot> open,
                                           const std::vector<OpenPipRecord>& waiting, Date now) {
    if (waiting.empty()) return open;
    // With no open windows, a snapshot dated now carries only the waiting records.
    OpenPipSnapshot record = open ? std::move(*open) : OpenPipSnapshot{now, {}};
    std::set<std::string> listed;
    for (const auto& pip : record.pips) listed.insert(pip.videoId);
    for (const auto& pip : waiting) {
        // insert().second is false for a video already listed, so an open window wins over a
        // waiting record of the same video.
        if (listed.insert(pip.videoId).second) record.pips.push_back(pip);
    }
    return record;
}

}  // namespace telvane::OpenPipRestore
