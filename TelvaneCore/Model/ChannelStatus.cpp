/*
 * Derives what one panel row shows from its stored streams: which are live or upcoming at a given
 * time, what a card pages through, and the row's titles and identity. Every query re-runs classify
 * on each stream against `now` instead of trusting the stored `phase`, so the same row gives
 * different answers as time passes. `focusing` makes a copy centred on one stream for per-stream
 * display, keeping the full `streams` list.
 */
#include "TelvaneCore/Model/ChannelStatus.h"

#include <algorithm>

#include "TelvaneCore/Model/DailyUpload.h"
#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Model/ScheduleState.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Site/YouTubeURL.h"

namespace telvane {

ChannelStatus::ChannelStatus(FollowedChannel channel, LiveSnapshot snapshot, StreamPhase phase, double nextPoll,
                             std::optional<std::string> watchURL, std::vector<LiveSnapshot> streams, bool confirmed,
                             int unseenCount, bool oftenMissesSchedules)
    : channel(std::move(channel)),
      snapshot(std::move(snapshot)),
      phase(phase),
      nextPoll(nextPoll),
      watchURL(std::move(watchURL)),
      streams(std::move(streams)),
      confirmed(confirmed),
      unseenCount(unseenCount),
      oftenMissesSchedules(oftenMissesSchedules) {
    // `this->` is needed because the parameters shadow the members and have already been moved
    // from; this line is what keeps `streams` from ever being empty.
    if (this->streams.empty()) this->streams.push_back(this->snapshot);
}

// Phase comes from `classify` at `now`, not from the stored `phase`, so a stream scheduled earlier
// can count as live here.
std::vector<LiveSnapshot> ChannelStatus::liveStreams(Date now) const {
    std::vector<LiveSnapshot> out;
    for (const auto& s : streams) {
        if (classify(s, now) == StreamPhase::live) out.push_back(s);
    }
    return out;
}

// Must apply the same test as liveStreams, or the count and the list would disagree.
std::size_t ChannelStatus::liveStreamCount(Date now) const {
    return static_cast<std::size_t>(std::count_if(
        streams.begin(), streams.end(), [&](const LiveSnapshot& s) { return classify(s, now) == StreamPhase::live; }));
}

namespace {

// A stream counts as an upload row only by having a publish date.
std::vector<LiveSnapshot> uploadRows(const std::vector<LiveSnapshot>& streams) {
    std::vector<LiveSnapshot> out;
    for (const auto& s : streams) {
        if (DailyUpload::isUploadRow(s)) out.push_back(s);
    }
    return out;
}

// A snapshot with no schedule state at `now` is never a no-show.
bool isNoShow(const LiveSnapshot& s, Date now) {
    auto state = ScheduleState::of(s, now);
    return state && state->isNoShow();
}

// Punctual streams before no-shows, then by scheduled start (none counts as
// the distant future), then by video id.
bool upcomingBefore(const LiveSnapshot& a, const LiveSnapshot& b, Date now) {
    const bool aNoShow = isNoShow(a, now), bNoShow = isNoShow(b, now);
    // When exactly one is a no-show, `a` comes first only if `b` is the one that missed.
    if (aNoShow != bNoShow) return bNoShow;
    const Date aStart = a.scheduledStart.value_or(Date::distantFuture());
    const Date bStart = b.scheduledStart.value_or(Date::distantFuture());
    if (aStart != bStart) return aStart < bStart;
    // A missing id compares as the empty string, so it sorts ahead of any real id when the starts
    // match.
    return a.videoId.value_or("") < b.videoId.value_or("");
}

}  // namespace

// Empty when nothing is live and no stream has a publish date.
std::vector<LiveSnapshot> ChannelStatus::pageableStreams(Date now) const {
    auto live = liveStreams(now);
    if (!live.empty()) return live;
    return uploadRows(streams);
}

// Builds live streams in list order, then the non-upload upcoming streams sorted by
// upcomingBefore; stable_sort keeps list order for streams whose keys all match.
std::vector<LiveSnapshot> ChannelStatus::cardStreams(GroupMode mode, Date now) const {
    std::vector<LiveSnapshot> joined = liveStreams(now);
    std::vector<LiveSnapshot> upcoming;
    for (const auto& s : streams) {
        if (classify(s, now) == StreamPhase::upcoming && !DailyUpload::isUploadRow(s)) upcoming.push_back(s);
    }
    std::stable_sort(upcoming.begin(), upcoming.end(),
                     [&](const LiveSnapshot& a, const LiveSnapshot& b) { return upcomingBefore(a, b, now); });
    joined.insert(joined.end(), upcoming.begin(), upcoming.end());

    // Example: one upcoming and no live stream gives a joined size of 1, so the result is the
    // empty live list; one live plus one upcoming returns both.
    if (mode == GroupMode::liveStreams) {
        // A lone upcoming stream pages nowhere: the card shows it already.
        return joined.size() >= 2 ? joined : liveStreams(now);
    }
    // With nothing live or upcoming this falls through to the upload rows, which may also be
    // empty.
    if (joined.empty()) return pageableStreams(now);
    auto uploads = uploadRows(streams);
    // The kind of the row's own snapshot decides which block leads: uploads first when it is an
    // upload row, live and upcoming first otherwise.
    if (DailyUpload::isUploadRow(snapshot)) {
        uploads.insert(uploads.end(), joined.begin(), joined.end());
        return uploads;
    }
    joined.insert(joined.end(), uploads.begin(), uploads.end());
    return joined;
}

std::string ChannelStatus::headlineTitle() const {
    // An empty title is skipped just like a missing one.
    if (snapshot.title && !snapshot.title->empty()) return *snapshot.title;
    if (channel.title && !channel.title->empty()) return *channel.title;
    return channel.displayHandle();
}

std::string ChannelStatus::cardTitle(Date now) const {
    // The hint needs both the channel flag and a schedule state for the row's own snapshot; the
    // result reads "<hint> · <title>".
    if (oftenMissesSchedules && ScheduleState::of(snapshot, now)) {
        return std::string(oftenMissesHint) + " \u00B7 " + headlineTitle();
    }
    return headlineTitle();
}

ChannelStatus ChannelStatus::focusing(const LiveSnapshot& stream, Date now) const {
    ChannelStatus copy = *this;
    copy.snapshot = stream;
    // Phase is recomputed for the new stream at `now` rather than copied from the old row.
    copy.phase = classify(stream, now);
    // The URL is cleared when the stream has no video id, so a stale link from the old snapshot
    // never survives.
    copy.watchURL = stream.videoId ? YouTubeURL::watchURL(*stream.videoId) : std::nullopt;
    // The new stream is not added to a non-empty list; this only restores the never-empty rule for
    // a copy whose list was emptied directly.
    if (copy.streams.empty()) copy.streams.push_back(stream);
    return copy;
}

std::string ChannelStatus::rowID() const {
    // A missing video id becomes "-", giving e.g. "<key>|-|<phase text>" for a row with no video.
    return ChannelKey::normalize(channel.handle) + "|" + snapshot.videoId.value_or("-") + "|" +
           std::string(textOf(phase));
}

bool ChannelStatus::operator==(const ChannelStatus& other) const {
    // nextPoll is left out on purpose.
    return channel == other.channel && snapshot == other.snapshot && phase == other.phase &&
           watchURL == other.watchURL && streams == other.streams && confirmed == other.confirmed &&
           unseenCount == other.unseenCount && oftenMissesSchedules == other.oftenMissesSchedules;
}

}  // namespace telvane
