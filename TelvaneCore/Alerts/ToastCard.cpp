/*
 * Builds the view model of one toast card from a row. The phase's toast actions decide which chips
 * appear and whether the thumbnail opens the player or dismisses. The status pill and schedule
 * come from ScheduleState and CardStatusWord, and the links come from NotificationActionPolicy.
 */
#include "TelvaneCore/Alerts/ToastCard.h"

#include <algorithm>

#include "TelvaneCore/Model/DailyUpload.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane {

namespace {

std::optional<std::string> thumbnailAddress(const LiveSnapshot& snapshot) {
    // The snapshot's own picture when it reads as an address; a refused one
    // is not replaced by the standard thumbnail.
    std::optional<std::string> chosen;
    // An unparseable snapshot URL falls back to the standard thumbnail for the video id, and a
    // missing id is passed as an empty string.
    if (snapshot.thumbnailURL && ParsedURL::parse(*snapshot.thumbnailURL)) {
        chosen = snapshot.thumbnailURL;
    } else {
        chosen = YouTubeURL::thumbnailURL(snapshot.videoId.value_or(""));
    }
    if (!chosen) return std::nullopt;
    return YouTubeURL::sanitizeMediaURL(*chosen);
}

}  // namespace

ToastCard ToastCard::of(const ChannelStatus& status, GroupMode mode, const std::optional<std::string>& note,
                        NameStyle names, std::optional<Date> scheduleClock, Date now) {
    const LiveSnapshot& snapshot = status.snapshot;
    const auto actions = NotificationActionPolicy::toastActions(status.phase);
    const auto offers = [&](NotificationAction a) { return std::ranges::find(actions, a) != actions.end(); };
    // Only a video the player can open: an empty or misshapen id is none.
    const bool hasVideo = snapshot.videoId && YouTubeURL::videoIdIsValid(*snapshot.videoId);

    ToastCard card;
    card.live = status.phase == StreamPhase::live;
    card.channelName = NameStyles::apply(names, status.channel.displayName());
    card.headline = status.headlineTitle();
    // An empty note counts as no note.
    if (note && !note->empty()) card.note = note;

    if (DailyUpload::isUploadRow(snapshot)) card.uploadBadge = DailyUpload::toastBadge(snapshot, mode, now);
    // Without a schedule clock the schedule is computed with now in both places.
    const auto schedule = ScheduleState::shown(snapshot, scheduleClock.value_or(now), now);
    card.pill = CardStatusWord::of(status.phase, snapshot.scheduledStart, schedule, now);

    const bool pip = NotificationActionPolicy::allowsPiP(status.phase);
    // With PiP on offer the thumbnail opens the player and works only for a valid video id;
    // otherwise it is a Dismiss control, enabled only where Channel is offered, which is the ended
    // phase.
    card.thumbnail = {
        .address = thumbnailAddress(snapshot),
        .opensPlayer = pip,
        .enabled = pip ? hasVideo : offers(NotificationAction::channel),
        .label = pip ? "Open in a PiP" : "Dismiss",
    };

    card.watchURL = NotificationActionPolicy::openURL(status, NotificationAction::watch);
    card.channelURL = NotificationActionPolicy::channelPageURL(status.channel);
    // Chips keep the order PiP, Watch, Channel; a chip can be listed yet disabled, such as PiP
    // without a valid video id.
    if (offers(NotificationAction::pip)) card.chips.push_back({NotificationAction::pip, "PiP", hasVideo});
    if (offers(NotificationAction::watch))
        card.chips.push_back({NotificationAction::watch, "Watch", status.watchURL.has_value()});
    if (offers(NotificationAction::channel)) card.chips.push_back({NotificationAction::channel, "Channel", true});

    // Upcoming rows need a ticking clock, except upload rows, which carry a badge instead.
    card.needsClock = status.phase == StreamPhase::upcoming && !card.uploadBadge;
    // The scheduled start is recorded in any phase where the snapshot has one.
    if (snapshot.scheduledStart) card.clockStarts.push_back(*snapshot.scheduledStart);
    return card;
}

bool ToastCard::hasChip(NotificationAction action) const {
    return std::ranges::any_of(chips, [&](const Chip& chip) { return chip.action == action; });
}

}  // namespace telvane
