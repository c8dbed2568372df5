/*
 * Turns the Data API "videos" answers into live, upcoming or ended verdicts per video. `chunks`
 * filters and deduplicates ids into calls of at most 50, and `parse` reads one call's answer into
 * answers plus ids the site left out. `merging` folds the chunk results together, and `applied`
 * overlays an answer onto a snapshot. The key latch keeps one rejection time behind a mutex.
 */
#include "TelvaneCore/Catalog/LiveStatusBatch.h"

#include "TelvaneCore/Parsing/InnertubeParser.h"
#include "TelvaneCore/Parsing/SiteJSON.h"
#include "TelvaneCore/Site/IdShape.h"

namespace telvane {

using namespace sitejson;

std::vector<std::vector<std::string>> LiveStatusBatch::chunks(const std::vector<std::string>& videoIds) {
    std::vector<std::vector<std::string>> lists;
    std::set<std::string> kept;
    for (const std::string& id : videoIds) {
        // Ids outside 6 to 20 characters, or with any non-id character, are dropped silently.
        if (id.size() < 6 || id.size() > 20 || containsNonIdCharacter(id)) continue;
        if (!kept.insert(id).second) continue;
        // A new list starts whenever the last is full, e.g. 120 distinct ids give lists of 50, 50
        // and 20.
        if (lists.empty() || lists.back().size() == maxIdsPerCall) lists.emplace_back();
        lists.back().push_back(id);
    }
    return lists;
}

std::optional<LiveStatusBatch> LiveStatusBatch::parse(std::string_view bytes, const std::vector<std::string>& requested,
                                                      Date now) {
    const auto doc = Document::open(bytes);
    const auto root = objectRoot(doc);
    // A missing or non-array "items" is unreadable; an empty array makes every requested id gone.
    if (!root || !hasMember(root, "items")) return std::nullopt;
    const auto items = objectArrayAt(root, "items");
    if (!items) return std::nullopt;

    const std::set<std::string> wanted(requested.begin(), requested.end());
    std::set<std::string> seen;
    std::map<std::string, Answer> answers;
    for (const Element element : *items) {
        const Object item = objectOf(element);
        const OptObject o = item;
        const auto id = stringAt(o, "id");
        // Items for ids that were not requested are skipped and do not count as seen.
        if (!id || !wanted.contains(std::string(*id))) continue;
        const std::string videoId(*id);
        seen.insert(videoId);

        const LiveSnapshot read = InnertubeParser::snapshotFromVideoItem(item, "");
        const auto content = stringAt(objectAt(o, "snippet"), "liveBroadcastContent");
        std::optional<Answer> answer;
        // An actual end date means ended, whatever `liveBroadcastContent` says.
        if (read.actualEnd) {
            answer = Answer{State::ended, read.channelId, read.scheduledStart, read.actualStart, read.actualEnd};
        } else if (!content) {
        } else if (*content == "live") {
            // A live item without an actual start is taken as starting at `now`.
            answer =
                Answer{State::live, read.channelId, read.scheduledStart, read.actualStart.value_or(now), std::nullopt};
        } else if (*content == "upcoming") {
            if (read.scheduledStart) {
                answer = Answer{State::upcoming, read.channelId, read.scheduledStart, std::nullopt, std::nullopt};
            }
        } else if (*content == "none" || *content == "completed") {
            // A finished item without an actual end is dated as ending at `now`.
            answer = Answer{State::ended, read.channelId, read.scheduledStart, read.actualStart, now};
        }
        // A later item of the same id replaces an earlier answer only with one of its own.
        if (answer) answers.insert_or_assign(videoId, *answer);
    }

    std::set<std::string> gone;
    for (const std::string& id : wanted) {
        if (!seen.contains(id)) gone.insert(id);
    }
    return LiveStatusBatch(std::move(answers), std::move(gone));
}

LiveStatusBatch LiveStatusBatch::merging(const LiveStatusBatch& other) const {
    LiveStatusBatch merged = *this;
    // `try_emplace` leaves this batch's answer in place on an id both batches hold.
    for (const auto& [id, answer] : other.answers) merged.answers.try_emplace(id, answer);
    merged.gone.insert(other.gone.begin(), other.gone.end());
    return merged;
}

bool LiveStatusBatch::covers(const std::string& videoId) const {
    return answers.contains(videoId) || gone.contains(videoId);
}

std::optional<LiveSnapshot> LiveStatusBatch::applied(const LiveSnapshot& snapshot,
                                                     const std::optional<std::string>& channelId, Date now) const {
    if (!snapshot.videoId) return std::nullopt;
    const auto it = answers.find(*snapshot.videoId);
    if (it == answers.end()) return std::nullopt;
    const Answer& answer = it->second;
    // A mismatch is refused only when the given id is well-formed and the answer names a channel.
    if (channelId && isChannelIdShape(*channelId) && answer.channelId && *answer.channelId != *channelId) {
        return std::nullopt;
    }
    LiveSnapshot s = snapshot;
    switch (answer.state) {
        case State::live:
            s.scheduledStart = answer.scheduledStart ? answer.scheduledStart : snapshot.scheduledStart;
            // The start falls back to the snapshot's own start, then to `now`.
            s.actualStart = answer.actualStart ? *answer.actualStart : snapshot.actualStart.value_or(now);
            s.actualEnd = std::nullopt;
            break;
        case State::upcoming:
            s.scheduledStart = answer.scheduledStart;
            s.actualStart = std::nullopt;
            s.actualEnd = std::nullopt;
            break;
        case State::ended:
            s.scheduledStart = answer.scheduledStart ? answer.scheduledStart : snapshot.scheduledStart;
            // The start falls back to the snapshot's, then to the answer's end date, so an ended
            // stream always has some start.
            s.actualStart = answer.actualStart     ? answer.actualStart
                            : snapshot.actualStart ? snapshot.actualStart
                                                   : answer.actualEnd;
            s.actualEnd = answer.actualEnd.value_or(now);
            break;
    }
    // `upcomingSince` is cleared in every state.
    s.upcomingSince = std::nullopt;
    return s;
}

bool LiveBatchKeyLatch::allows(Date now) const {
    std::lock_guard lock(mutex_);
    if (!rejectedAt_) return true;
    const double elapsed = now - *rejectedAt_;
    // A negative elapsed time, from a clock set back, lets calls through rather than holding them
    // back.
    return elapsed < 0 || elapsed >= retryAfter;
}

void LiveBatchKeyLatch::recordRejected(Date now) {
    std::lock_guard lock(mutex_);
    rejectedAt_ = now;
}

void LiveBatchKeyLatch::recordAccepted() {
    std::lock_guard lock(mutex_);
    rejectedAt_ = std::nullopt;
}

std::optional<Date> LiveBatchKeyLatch::rejectedAt() const {
    std::lock_guard lock(mutex_);
    return rejectedAt_;
}

}  // namespace telvane
