/*
 * Settles live streams that a refresh left unanswered by reading the channel's live tab.
 * liveTabStrikeStep picks them with unansweredLiveIds and reads the tab only when there are some.
 * settleLiveTabStrikes pairs each id with its own stream and calls applyLiveTabStrikes, then
 * markEnded stamps the ended ones. Strike counts come in from the caller and go back as a
 * replacing change in the LoadEvidence, so the caller must store them between loads for a second
 * strike to end a stream.
 */
#include "TelvaneCore/Polling/LiveTabStrikes.h"

#include <algorithm>

#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

std::vector<std::string> unansweredLiveIds(const std::vector<LiveSnapshot>& streams,
                                           const std::set<std::string>& answeredIds, Date now) {
    std::vector<std::string> ids;
    for (const LiveSnapshot& stream : streams) {
        // Streams not live at `now` never need the tab.
        if (!stream.videoId || classify(stream, now) != StreamPhase::live) continue;
        if (!answeredIds.contains(*stream.videoId)) ids.push_back(*stream.videoId);
    }
    return ids;
}

StrikeOutcome settleLiveTabStrikes(const std::vector<LiveSnapshot>& streams,
                                   const std::vector<std::string>& unansweredIds,
                                   const std::optional<std::vector<LiveSnapshot>>& tab,
                                   const LiveTabStrikeChange::Counts& strikes,
                                   std::optional<Date> lastReadableLiveAnswer, std::string_view handle, Date now) {
    // Unreadable tab: the streams are untouched, the evidence is none so the held counts stay as
    // they were, and the answer is recorded as asked so later passes do not read again.
    if (!tab) return {streams, LiveTabAnswer::answered(std::nullopt), LoadEvidence::none()};

    // Members-only is a property of our own stream, so each pair carries the
    // stream of the channel's list, not the tab's.
    std::vector<LiveTabStrikePair> pairs;
    pairs.reserve(unansweredIds.size());
    for (const std::string& id : unansweredIds) {
        const auto it = std::find_if(streams.begin(), streams.end(),
                                     [&](const LiveSnapshot& s) { return s.videoId && *s.videoId == id; });
        // An id missing from the list gets no stream, so it can never be excused as members-only.
        pairs.emplace_back(id, it == streams.end() ? std::nullopt : std::optional(*it));
    }
    LiveTabStrikeDecision decision = applyLiveTabStrikes(pairs, *tab, strikes, lastReadableLiveAnswer, handle, now);

    LoadEvidence evidence;
    evidence.confirmed = !decision.confirmedIds.empty();
    // Always replacing, even when empty: once every id is confirmed or ended, the old counts are
    // cleared.
    evidence.strikes = LiveTabStrikeChange::replacing(std::move(decision.counts));
    return {markEnded(streams, decision.endIds, now), LiveTabAnswer::answered(tab), std::move(evidence)};
}

StrikeOutcome liveTabStrikeStep(const std::vector<LiveSnapshot>& streams, const std::set<std::string>& answeredIds,
                                CatalogClient& catalog, const FollowedChannel& channel,
                                const LiveTabStrikeChange::Counts& strikes, std::optional<Date> lastReadableLiveAnswer,
                                Date now) {
    const std::vector<std::string> unanswered = unansweredLiveIds(streams, answeredIds, now);
    // Nothing to settle: no read, and the answer stays not asked so a later pass can still read
    // the tab.
    if (unanswered.empty()) return {streams, LiveTabAnswer::notAsked(), LoadEvidence::none()};
    const auto tab = catalog.enumerateLiveStreamsFree(channel);
    return settleLiveTabStrikes(streams, unanswered, tab, strikes, lastReadableLiveAnswer, channel.handle, now);
}

LiveTabStrikeDecision applyLiveTabStrikes(const std::vector<LiveTabStrikePair>& pairs,
                                          const std::vector<LiveSnapshot>& listed,
                                          const LiveTabStrikeChange::Counts& strikes,
                                          std::optional<Date> lastReadableLiveAnswer, std::string_view handle,
                                          Date now) {
    std::set<std::string> listedIds;
    for (const LiveSnapshot& stream : listed) {
        if (stream.videoId) listedIds.insert(*stream.videoId);
    }
    // Right after a readable live answer an empty tab is more likely a bad
    // read than every stream ending at once.
    const bool distrustEmptyTab =
        listed.empty() && lastReadableLiveAnswer && now - *lastReadableLiveAnswer < liveTabEmptyDistrust;

    const Logger& log = TelLog::catalog();
    LiveTabStrikeDecision decision;
    for (const auto& [id, stream] : pairs) {
        if (listedIds.contains(id)) {
            decision.confirmedIds.insert(id);
            log.notice("live tab: confirmed {} for {} after a walled refresh", id, handle);
            continue;
        }
        const bool membersOnly = stream && stream->membersOnly.value_or(false);
        if (membersOnly || distrustEmptyTab) {
            log.notice("live tab: {} is not listable for {} — no strike", id, handle);
            // An excused id keeps its held count as it was, neither raised nor dropped.
            if (const auto held = strikes.find(id); held != strikes.end()) decision.counts[id] = held->second;
            continue;
        }
        const auto held = strikes.find(id);
        // Example: one held strike makes the count 2, which reaches the limit, so the id is ended
        // and gets no count entry, which clears its strikes.
        const int count = (held == strikes.end() ? 0 : held->second) + 1;
        if (count < liveTabStrikeLimit) {
            log.notice("live tab: {} not listed for {} (strike {} of {})", id, handle, count, liveTabStrikeLimit);
            decision.counts[id] = count;
        } else {
            log.notice("live tab: {} not listed for {} twice — ending it", id, handle);
            decision.endIds.insert(id);
        }
    }
    return decision;
}

std::vector<LiveSnapshot> markEnded(const std::vector<LiveSnapshot>& streams, const std::set<std::string>& ids,
                                    Date at) {
    // No copy when nothing ends.
    if (ids.empty()) return streams;
    std::vector<LiveSnapshot> marked = streams;
    for (LiveSnapshot& stream : marked) {
        if (stream.videoId && ids.contains(*stream.videoId)) stream.actualEnd = at;
    }
    return marked;
}

}  // namespace telvane
