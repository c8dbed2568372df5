/*
 * Turns one watch event into an alert plan and writes its log line. plan first asks conditionHolds
 * whether the event's kind should alert at all under the current switches and group settings; only
 * then does it take the row's group mode and, switch by switch, fill a banner from bannerFor and a
 * toast mode. The two switches are independent, so a plan may hold both, either or neither, and an
 * empty plan means the event is only logged.
 */
#include "TelvaneCore/Alerts/AlertDelivery.h"

#include "TelvaneCore/Alerts/AlertNotification.h"
#include "TelvaneCore/Model/DailyUpload.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneCore/Tray/MenuTexts.h"

namespace telvane::AlertDelivery {

namespace {

using Kind = WatchEvent::Kind;

// The banner an event asks for when banners are on and its condition holds.
BannerOrder bannerFor(const WatchEvent& event, GroupMode mode, Date now) {
    const ChannelStatus& s = event.status;
    const std::string name = s.channel.displayName();
    switch (event.kind) {
        // The last field is true for live and upload banners and false for upcoming and ended
        // ones.
        case Kind::wentLive: return {name + " is live", AlertNotification::liveRequestID(s), true};
        case Kind::becameUpcoming:
        case Kind::startingSoon: return {upcomingBannerTitle(s, now), AlertNotification::upcomingRequestID(s), false};
        case Kind::ended: return {name + " ended", AlertNotification::endedRequestID(s), false};
        case Kind::newDailyUpload:
            return {DailyUpload::bannerTitle(mode, name), AlertNotification::uploadRequestID(s), true};
    }
    return {};
}

bool conditionHolds(const WatchEvent& event, const AlertSwitches& switches, const std::vector<ChannelGroup>& groups) {
    switch (event.kind) {
        // Each upcoming kind matches exactly one mode, so with the mode off neither alerts.
        case Kind::becameUpcoming: return switches.upcomingAlerts == UpcomingAlertMode::whenScheduled;
        case Kind::startingSoon: return switches.upcomingAlerts == UpcomingAlertMode::beforeStart;
        // An upload alerts only when the group found by the channel's group id has alerts on.
        case Kind::newDailyUpload: return ChannelGroup::group(event.status.channel.groupId, groups).alertsEnabled;
        case Kind::wentLive:
        case Kind::ended: return true;
    }
    return false;
}

}  // namespace

AlertPlan plan(const WatchEvent& event, const AlertSwitches& switches, const std::vector<ChannelGroup>& groups,
               Date now) {
    // A failed condition returns the empty plan before any mode lookup, so neither switch matters
    // then.
    if (!conditionHolds(event, switches, groups)) return {};
    // An upload of a channel watched for streams takes its episodes group's look.
    const GroupMode mode = ChannelGroup::rowMode(event.status, groups);
    AlertPlan result;
    if (switches.bannersEnabled) result.banner = bannerFor(event, mode, now);
    if (switches.toastsEnabled) result.toastMode = mode;
    return result;
}

void log(const WatchEvent& event) {
    const ChannelStatus& s = event.status;
    static const std::string none = "-";
    // A missing video id or title prints as "-", and the title is passed through privateValue
    // before logging.
    TelLog::player().notice("alert {}: {} video={} phase={} streams={} title={}", textOf(event.kind), s.channel.handle,
                            s.snapshot.videoId.value_or(none), textOf(s.phase), s.streams.size(),
                            privateValue(s.snapshot.title.value_or(none)));
}

}  // namespace telvane::AlertDelivery
