/*
 * Checks how AlertDelivery turns a watch event, the user's alert switches and the channel groups
 * into an AlertPlan. A plan holds an optional banner, with its title, identifier and whether it
 * needs an open URL, and an optional toast mode. Every case builds its ChannelStatus through row,
 * which fixes one channel and one video and measures times from a fixed clock, so relative titles
 * such as "goes live in 5 min" come out the same on each run. The file also checks the log line
 * written for each event, the mapping between AlertStyle and its two switches, and the request
 * identifiers AlertNotification builds from a handle and a video id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TelvaneCore/Alerts/AlertDelivery.h"
#include "TelvaneCore/Alerts/AlertNotification.h"
#include "TelvaneCore/Alerts/AlertTypes.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {
namespace {

// Fixed clock passed to every plan as now; schedule and start times below are offsets from it in
// seconds, so now + 300 renders as 5 min.
const Date now{800000000};
const std::string watch = "https://www.youtube.com/watch?v=abcdef12345";

// Builds a status for handle somebody, titled Some Body, with video abcdef12345 and the given
// watch URL; only a live row gets an actual start, sixty seconds before now, and the group id
// defaults to "live".
ChannelStatus row(StreamPhase phase, std::optional<std::string> watchURL = watch, std::string groupId = "live") {
    LiveSnapshot snapshot = LiveSnapshot::offline("somebody");
    snapshot.videoId = "abcdef12345";
    snapshot.title = "Big stream";
    if (phase == StreamPhase::live) snapshot.actualStart = now - 60;
    FollowedChannel channel("somebody", std::nullopt, std::string("Some Body"), 0, std::move(groupId));
    return ChannelStatus(channel, snapshot, phase, 60, std::move(watchURL));
}

// AlertSwitches reads as {upcoming mode, toasts, banners}; the "toasts only" row ({off, true,
// false} giving no banner but a toast) pins that order.
TEST(AlertDelivery, WhichEventsAlertUnderWhichSettings) {
    using M = UpcomingAlertMode;
    const auto upcoming = row(StreamPhase::upcoming);
    struct Case {
        std::string name;
        WatchEvent event;
        AlertSwitches switches;
        bool banner;
        bool toast;
    };
    // From the table: live alerts follow the two switches whatever the upcoming mode is,
    // becameUpcoming alerts only under whenScheduled, startingSoon only under beforeStart, and
    // ended alerts even with the upcoming mode off.
    const Case cases[] = {
        {"live, both on", WatchEvent::wentLive(row(StreamPhase::live)), {M::beforeStart, true, true}, true, true},
        {"live, both off", WatchEvent::wentLive(row(StreamPhase::live)), {M::beforeStart, false, false}, false, false},
        {"live, toasts only", WatchEvent::wentLive(row(StreamPhase::live)), {M::off, true, false}, false, true},
        {"scheduled while off", WatchEvent::becameUpcoming(upcoming), {M::off, true, true}, false, false},
        {"scheduled when scheduled", WatchEvent::becameUpcoming(upcoming), {M::whenScheduled, true, true}, true, true},
        {"scheduled before start", WatchEvent::becameUpcoming(upcoming), {M::beforeStart, true, true}, false, false},
        {"soon when scheduled", WatchEvent::startingSoon(upcoming), {M::whenScheduled, true, true}, false, false},
        {"soon before start", WatchEvent::startingSoon(upcoming), {M::beforeStart, false, true}, true, false},
        {"ended", WatchEvent::ended(row(StreamPhase::ended, std::nullopt)), {M::off, true, true}, true, true},
    };
    for (const auto& c : cases) {
        // The default groups are passed so the row's "live" group resolves to a group with alerts
        // on.
        const AlertPlan plan = AlertDelivery::plan(c.event, c.switches, ChannelGroup::defaults(), now);
        EXPECT_EQ(plan.banner.has_value(), c.banner) << c.name;
        EXPECT_EQ(plan.toastMode.has_value(), c.toast) << c.name;
    }
}

TEST(AlertDelivery, BannerTitlesIdentifiersAndURLNeed) {
    const AlertSwitches on{UpcomingAlertMode::whenScheduled, true, true};
    const auto& groups = ChannelGroup::defaults();
    // Dereferences the optional banner, so every event given to this helper must produce one under
    // the all-on whenScheduled switches.
    auto banner = [&](const WatchEvent& e) { return *AlertDelivery::plan(e, on, groups, now).banner; };

    // BannerOrder is {title, identifier, requiresOpenURL}: a live banner needs the watch URL,
    // while an ended one does not even though its row still carries that URL.
    EXPECT_EQ(banner(WatchEvent::wentLive(row(StreamPhase::live))),
              (BannerOrder{"Some Body is live", "live-somebody-abcdef12345", true}));
    EXPECT_EQ(banner(WatchEvent::ended(row(StreamPhase::ended))),
              (BannerOrder{"Some Body ended", "ended-somebody-abcdef12345", false}));

    auto scheduled = row(StreamPhase::upcoming);
    // With no scheduled start the title only says "scheduled".
    EXPECT_EQ(banner(WatchEvent::becameUpcoming(scheduled)).title, "Some Body scheduled");
    // A start 300 seconds after now is shown as whole minutes, giving "5 min".
    scheduled.snapshot.scheduledStart = now + 300;
    EXPECT_EQ(banner(WatchEvent::becameUpcoming(scheduled)),
              (BannerOrder{"Some Body goes live in 5 min", "upcoming-somebody-abcdef12345", false}));
    // A start one second in the past reads "starting soon" rather than a negative count of
    // minutes.
    scheduled.snapshot.scheduledStart = now - 1;
    EXPECT_EQ(banner(WatchEvent::becameUpcoming(scheduled)).title, "Some Body starting soon");

    // Without a title the name is the handle with exactly one "@".
    auto untitled = row(StreamPhase::live);
    untitled.channel.title.reset();
    untitled.channel.handle = "@somebody";
    EXPECT_EQ(banner(WatchEvent::wentLive(untitled)).title, "@somebody is live");
    untitled.channel.handle = "somebody";
    // With no video id the identifier ends in "x", the same fallback upcomingRequestID shows for a
    // null id.
    untitled.snapshot.videoId.reset();
    EXPECT_EQ(banner(WatchEvent::wentLive(untitled)), (BannerOrder{"@somebody is live", "live-somebody-x", true}));
}

// An upload's banner wording and toast mode come from its episodes group when one is set, so the
// shorts-mode "clips" group yields "New Short". A group built with its flag false, as "quiet" is,
// silences the upload entirely.
TEST(AlertDelivery, UploadsFollowTheGroupSwitchAndTheEpisodesLook) {
    const AlertSwitches on{UpcomingAlertMode::off, true, true};
    std::vector<ChannelGroup> groups = ChannelGroup::defaults();
    groups.emplace_back("clips", "Clips", true, 10, GroupMode::shorts);
    groups.emplace_back("quiet", "Quiet", false, 11, GroupMode::dailyUploads);

    // The row is in the upcoming phase; publishedAt is what makes it an upload for newDailyUpload.
    auto upload = row(StreamPhase::upcoming, watch, "live");
    upload.snapshot.publishedAt = now - 600;
    upload.channel.episodesGroupId = "clips";
    const AlertPlan shortsLook = AlertDelivery::plan(WatchEvent::newDailyUpload(upload), on, groups, now);
    ASSERT_TRUE(shortsLook.banner);
    EXPECT_EQ(shortsLook.banner->title, "New Short from Some Body");
    EXPECT_EQ(shortsLook.banner->identifier, "upload-somebody-abcdef12345");
    EXPECT_TRUE(shortsLook.banner->requiresOpenURL);
    EXPECT_EQ(shortsLook.toastMode, GroupMode::shorts);

    // A group id no group has counts as the live group, whose alerts are on.
    upload.channel.groupId = "gone";
    // Clearing the episodes group leaves the plain group id to decide, which here is unknown and
    // falls back as the comment above states.
    upload.channel.episodesGroupId.reset();
    const AlertPlan unknown = AlertDelivery::plan(WatchEvent::newDailyUpload(upload), on, groups, now);
    ASSERT_TRUE(unknown.banner);
    EXPECT_EQ(unknown.banner->title, "Some Body posted today's video");

    upload.channel.groupId = "quiet";
    // Equal to a default AlertPlan, meaning neither a banner nor a toast is planned.
    EXPECT_EQ(AlertDelivery::plan(WatchEvent::newDailyUpload(upload), on, groups, now), AlertPlan{});
}

TEST(AlertDelivery, LogLineComesFirstForEveryEvent) {
    LogCapture capture;
    // A row with no video id and no title still logs a full line: the missing id prints as "-".
    auto bare = row(StreamPhase::ended, std::nullopt);
    bare.snapshot.videoId.reset();
    bare.snapshot.title.reset();
    AlertDelivery::log(WatchEvent::ended(bare));
    AlertDelivery::log(WatchEvent::wentLive(row(StreamPhase::live)));
    // Lines appear under the "player" category in call order, and the title is written as
    // <private> whether or not one exists.
    EXPECT_EQ(capture.messages("player"),
              (std::vector<std::string>{"alert ended: somebody video=- phase=ended streams=1 title=<private>",
                                        "alert wentLive: somebody video=abcdef12345 phase=live streams=1 "
                                        "title=<private>"}));
}

// fromSwitches takes (toasts, banners); the loop checks that showsToasts and showsBanners undo it
// for every style.
TEST(AlertTypes, StylesFromSwitchesAndTheirTexts) {
    EXPECT_EQ(AlertStyles::fromSwitches(true, true), AlertStyle::both);
    EXPECT_EQ(AlertStyles::fromSwitches(true, false), AlertStyle::toasts);
    EXPECT_EQ(AlertStyles::fromSwitches(false, true), AlertStyle::system);
    EXPECT_EQ(AlertStyles::fromSwitches(false, false), AlertStyle::off);
    for (AlertStyle style : allCases<AlertStyle>()) {
        EXPECT_EQ(AlertStyles::fromSwitches(showsToasts(style), showsBanners(style)), style) << textOf(style);
    }
    EXPECT_EQ(enumFromText<AlertStyle>("system"), AlertStyle::system);
    // Parsing a style from text is case-sensitive.
    EXPECT_EQ(enumFromText<AlertStyle>("System"), std::nullopt);
    // The platform's own words, not the original desktop's.
    EXPECT_EQ(AlertStyles::explanation(AlertStyle::system),
              "A standard desktop notification that waits in the notification list.");
    EXPECT_EQ(AlertStyles::explanation(AlertStyle::both),
              "A Telvane alert and a desktop notification for every stream.");
    EXPECT_EQ(UpcomingAlertModes::title(UpcomingAlertMode::beforeStart), "Remind me before it starts");
}

TEST(AlertNotification, Identifiers) {
    // Identifiers are prefix-channel-video: a missing video id becomes "x", but an empty one
    // leaves nothing after the last dash.
    EXPECT_EQ(AlertNotification::liveRequestID("chan", std::string("vid")), "live-chan-vid");
    EXPECT_EQ(AlertNotification::upcomingRequestID("chan", std::nullopt), "upcoming-chan-x");
    EXPECT_EQ(AlertNotification::endedRequestID("chan", std::string()), "ended-chan-");
    EXPECT_EQ(AlertNotification::uploadRequestID("chan", std::string("v")), "upload-chan-v");
    auto s = row(StreamPhase::live);
    s.channel.handle = " @Some.Body@\n";
    // Built from a status, the handle is trimmed, stripped of its "@" signs and lower-cased before
    // use, while inner dots stay.
    EXPECT_EQ(AlertNotification::liveRequestID(s), "live-some.body-abcdef12345");
}

}  // namespace
}  // namespace telvane
