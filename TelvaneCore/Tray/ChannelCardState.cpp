/*
 * Builds everything one channel card shows from its Inputs in a single constructor pass. From the
 * streams the card can page through, the one shown and the row re-centred on it, it derives the
 * title, pill, badges, thumbnail addresses and which buttons appear. Later members read earlier
 * ones: pill reads focused, schedule and historyBadge, so those are set before it. The methods
 * after the constructor only read this state, and chip checks and presses go to CardChips with the
 * focused row and the shown stream.
 */
#include "TelvaneCore/Tray/ChannelCardState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/DailyUpload.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Tray/SaveFeature.h"
#include "TelvaneCore/Tray/StreamPager.h"
#include "TelvaneCore/Tray/ThumbPlaceholder.h"
#include "TelvaneCore/Tray/UnseenQueue.h"

namespace telvane {

namespace {

// Never empty: a row with no card streams pages over its own snapshot alone, and the shownIndex
// clamp below depends on that.
std::vector<LiveSnapshot> cardStreams(const ChannelCardState::Inputs& in) {
    auto streams = in.row.cardStreams(in.sectionMode, in.now);
    if (streams.empty()) streams.push_back(in.row.snapshot);
    return streams;
}

std::optional<std::string> historyBadgeOf(const ChannelCardState::Inputs& in, const LiveSnapshot& shown) {
    // Only a history row with a video id that has a history entry gets a badge. The badge is
    // weighed against every menu row's snapshot.
    if (!ChannelGroup::isHistoryRow(in.row) || !shown.videoId) return std::nullopt;
    const auto* entry = in.history.entry(*shown.videoId);
    if (!entry) return std::nullopt;
    std::vector<LiveSnapshot> snapshots;
    snapshots.reserve(in.menu.rows.size());
    for (const auto& r : in.menu.rows) snapshots.push_back(r.snapshot);
    return WatchHistory::badge(*entry, snapshots, in.now);
}

ChannelCardState::Pill pillOf(const ChannelCardState& card, GroupMode mode, Date now) {
    using Kind = ChannelCardState::Pill::Kind;
    // kind keeps its default unless a history badge, an upload badge or an unconfirmed live stream
    // applies, tested in that order.
    ChannelCardState::Pill pill;
    pill.phase = card.focused.phase;
    pill.status = CardStatusWord::of(card.focused.phase, card.shownStream.scheduledStart, card.schedule, now);
    if (card.historyBadge) {
        pill.kind = Kind::historyBadge;
        pill.badge = *card.historyBadge;
    } else if (auto upload = DailyUpload::isUploadRow(card.shownStream) ? DailyUpload::badge(card.shownStream, mode, now)
                                                                         : std::nullopt) {
        pill.kind = Kind::uploadBadge;
        pill.badge = *upload;
    } else if (card.focused.phase == StreamPhase::live && !card.focused.confirmed) {
        pill.kind = Kind::lastSeen;
    }
    return pill;
}

std::optional<std::string> unseenBadgeOf(const ChannelStatus& row, GroupMode mode) {
    // Only shows and shorts sections, and only for an upcoming row; the badge text itself comes
    // from UnseenQueue.
    if (mode != GroupMode::shows && mode != GroupMode::shorts) return std::nullopt;
    if (row.phase != StreamPhase::upcoming) return std::nullopt;
    return UnseenQueue::unseenBadge(row.unseenCount);
}

}  // namespace

// Each initialiser reads the one before it (streams, shownIndex, shownStream, focused). C++ runs
// them in the members' declaration order, so that order must match. streams.size() - 1 cannot
// underflow because cardStreams never returns an empty list.
ChannelCardState::ChannelCardState(const Inputs& in)
    : row(in.row),
      pickedId(in.pickedId),
      streams(cardStreams(in)),
      shownIndex(std::min(StreamPager::index(pickedId, streams, row.snapshot), streams.size() - 1)),
      shownStream(streams[shownIndex]),
      focused(row.focusing(shownStream, in.now)) {
    // Offline rows get the compact card.
    compact = row.phase == StreamPhase::offline;
    name = NameStyles::apply(in.nameStyle, row.channel.displayLabel());
    title = focused.cardTitle(in.menu.scheduleClock);
    schedule = ScheduleState::shown(shownStream, in.menu.scheduleClock, in.now);
    historyBadge = historyBadgeOf(in, shownStream);
    pill = pillOf(*this, in.sectionMode, in.now);
    showsShortsPill = in.sectionMode == GroupMode::shorts;
    unseenBadge = unseenBadgeOf(row, in.sectionMode);
    showsPager = StreamPager::showsArrows(streams.size());
    // The unseen badge when there is one, else the page position: the second of three streams
    // reads "2/3". value_or builds the fallback text even when the badge is used.
    positionLabel = unseenBadge.value_or(std::to_string(shownIndex + 1) + "/" + std::to_string(streams.size()));

    // The live thumbnail refreshes only for a confirmed live stream while the tray is visible and
    // this card is on screen. The flag also picks the refresh interval and is passed to
    // cardThumbnailURL.
    thumbnailRefreshing = focused.confirmed && in.trayVisible && in.onScreen && focused.phase == StreamPhase::live;
    placeholderInitial = ThumbPlaceholder::initial(shownStream.channelTitle, shownStream.channelHandle);
    placeholderName = shownStream.channelTitle.value_or(shownStream.channelHandle);

    // The compact card offers removal on every row, history rows included.
    showsRemove = compact || !ChannelGroup::isHistoryRow(row);
    // Mark-seen appears only on a full card that shows an upload row, and only when the seen chip
    // is enabled, which excludes history rows.
    showsMarkSeen = !compact && DailyUpload::isUploadRow(shownStream) && enabled(CardChip::seen);
    showsSaveButton = SaveFeature::isEnabled && enabled(CardChip::save);
}

// A no-show schedule dims the content to dimmedOpacity; in every other case it is fully opaque.
double ChannelCardState::contentOpacity() const { return schedule && schedule->isNoShow() ? dimmedOpacity : 1.0; }

std::optional<std::string> ChannelCardState::thumbnailURL(Date at) const {
    // Whole Unix seconds, truncated toward zero (1.9 becomes 1), passed to cardThumbnailURL
    // together with thumbnailRefreshing.
    const auto epoch = static_cast<std::int64_t>(std::trunc(at.unixSeconds()));
    return YouTubeURL::cardThumbnailURL(shownStream.thumbnailURL, shownStream.videoId, thumbnailRefreshing, epoch);
}

std::optional<std::string> ChannelCardState::fallbackThumbnailURL() const {
    return YouTubeURL::cardFallbackThumbnailURL(shownStream.videoId);
}

double ChannelCardState::thumbnailRefreshSeconds() const {
    return thumbnailRefreshing ? liveThumbnailSeconds : stillThumbnailSeconds;
}

bool ChannelCardState::enabled(CardChip chip) const { return CardChips::enabled(chip, focused, shownStream); }

CardPress ChannelCardState::press(CardChip chip) const { return CardChips::press(chip, row, focused); }

// const, so the card itself does not change. StreamPager steps `by` streams from pickedId, with
// the row's snapshot as its fallback, and returns the id to pick.
std::optional<std::string> ChannelCardState::pickedAfterStep(long by) const {
    return StreamPager::step(pickedId, streams, by, row.snapshot);
}

}  // namespace telvane
