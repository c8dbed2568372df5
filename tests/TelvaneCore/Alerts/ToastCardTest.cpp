/*
 * Checks ToastCard::of, which turns one ChannelStatus into an in-app toast card with action chips,
 * a thumbnail control, channel and watch links, a note, a status pill and a flag for a running
 * clock. statusOf and cardOf fix everything but the phase, video id, watch URL and note, rendering
 * in the live-streams mode with names as written at a fixed clock. The chips per phase match the
 * toast actions NotificationActionPolicy lists, and a chip or the thumbnail is disabled when its
 * target cannot be used.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TelvaneCore/Alerts/NotificationActionPolicy.h"
#include "TelvaneCore/Alerts/ToastCard.h"

namespace telvane {
namespace {

using Action = NotificationAction;

const Date toastCardNow{800'000'000};

// Defaults give a well-formed video id and a watch URL on the site, so every control can be
// enabled.
ChannelStatus statusOf(StreamPhase phase, std::optional<std::string> videoId = "abcdef12345",
                       std::optional<std::string> watchURL = "https://www.youtube.com/watch?v=abcdef12345") {
    LiveSnapshot snapshot = LiveSnapshot::offline("somechan", std::nullopt, "Some Channel");
    snapshot.videoId = std::move(videoId);
    snapshot.title = "A stream";
    return ChannelStatus(FollowedChannel("somechan", std::nullopt, "Some Channel"), snapshot, phase, 0,
                         std::move(watchURL));
}

// Only the status and note vary; group mode, name style, the fourth argument and the clock stay
// fixed for all cards.
ToastCard cardOf(const ChannelStatus& status, std::optional<std::string> note = std::nullopt) {
    return ToastCard::of(status, GroupMode::liveStreams, note, NameStyle::asWritten, std::nullopt, toastCardNow);
}

std::vector<Action> actionsOf(const ToastCard& card) {
    std::vector<Action> out;
    for (const auto& chip : card.chips) out.push_back(chip.action);
    return out;
}

TEST(ToastCard, ChipsAndThumbnailByPhase) {
    struct Case {
        StreamPhase phase;
        std::vector<Action> chips;
        bool thumbEnabled;
        std::string thumbLabel;
    };
    // The thumbnail is enabled in every phase but offline, yet it only offers PiP where a PiP chip
    // exists, so an ended card's enabled thumbnail just dismisses.
    const Case cases[] = {
        {StreamPhase::offline, {}, false, "Dismiss"},
        {StreamPhase::upcoming, {Action::pip, Action::watch}, true, "Open in a PiP"},
        {StreamPhase::live, {Action::pip, Action::watch}, true, "Open in a PiP"},
        {StreamPhase::ended, {Action::channel}, true, "Dismiss"},
    };
    for (const auto& c : cases) {
        const auto card = cardOf(statusOf(c.phase));
        EXPECT_EQ(actionsOf(card), c.chips) << textOf(c.phase);
        EXPECT_EQ(card.thumbnail.enabled, c.thumbEnabled) << textOf(c.phase);
        EXPECT_EQ(card.thumbnail.label, c.thumbLabel) << textOf(c.phase);
    }
}

TEST(ToastCard, ChannelChipHasTheChannelPage) {
    const auto card = cardOf(statusOf(StreamPhase::ended));
    ASSERT_EQ(card.chips.size(), 1u);
    EXPECT_TRUE(card.chips[0].enabled);
    EXPECT_EQ(card.chips[0].label, "Channel");
    // channelURL comes from the handle as the @ page.
    EXPECT_EQ(card.channelURL, "https://www.youtube.com/@somechan");

    // A channel known by its id opens its id page, not "@UC…".
    auto byId = statusOf(StreamPhase::ended);
    byId.channel = FollowedChannel("UCabcdefghijklmnopqrstuv");
    EXPECT_EQ(cardOf(byId).channelURL, "https://www.youtube.com/channel/UCabcdefghijklmnopqrstuv");
}

TEST(ToastCard, WatchOpensOnlyTheSitesWatchPage) {
    EXPECT_EQ(cardOf(statusOf(StreamPhase::live)).watchURL, "https://www.youtube.com/watch?v=abcdef12345");
    // A watch URL off the site is dropped rather than offered to the Watch chip.
    EXPECT_EQ(cardOf(statusOf(StreamPhase::live, "abcdef12345", "https://evil.example/watch")).watchURL, std::nullopt);
}

TEST(ToastCard, LiveWithoutVideoOrWatchPageDisablesItsControls) {
    // Without a video id, PiP and the thumbnail go dark, but Watch stays on because the watch URL
    // is still valid.
    const auto noVideo = cardOf(statusOf(StreamPhase::live, std::nullopt));
    EXPECT_FALSE(noVideo.thumbnail.enabled);
    EXPECT_FALSE(noVideo.chips[0].enabled);  // PiP
    EXPECT_TRUE(noVideo.chips[1].enabled);   // Watch

    // An empty or malformed id disables the same two controls as a missing one.
    for (const char* id : {"", "bad id!"}) {
        const auto unplayable = cardOf(statusOf(StreamPhase::live, std::string(id)));
        EXPECT_FALSE(unplayable.chips[0].enabled) << id;
        EXPECT_FALSE(unplayable.thumbnail.enabled) << id;
    }

    // With no watch URL only Watch is disabled, and PiP still plays from the video id.
    const auto noWatch = cardOf(statusOf(StreamPhase::live, "abcdef12345", std::nullopt));
    EXPECT_TRUE(noWatch.chips[0].enabled);
    EXPECT_FALSE(noWatch.chips[1].enabled);
    EXPECT_EQ(noWatch.watchURL, std::nullopt);
}

TEST(ToastCard, ThumbnailAddress) {
    auto status = statusOf(StreamPhase::live);
    // Without a thumbnail of its own, the address is the standard image built from the video id.
    EXPECT_EQ(cardOf(status).thumbnail.address, "https://i.ytimg.com/vi/abcdef12345/hqdefault.jpg");
    status.snapshot.thumbnailURL = "https://i.ytimg.com/vi/abcdef12345/maxresdefault.jpg";
    EXPECT_EQ(cardOf(status).thumbnail.address, status.snapshot.thumbnailURL);
    // A refused address of its own gets no second try with the standard one.
    status.snapshot.thumbnailURL = "https://evil.example/a.jpg";
    // A foreign image host gives no address at all, as the comment above says.
    EXPECT_EQ(cardOf(status).thumbnail.address, std::nullopt);
    status.snapshot.thumbnailURL.reset();
    status.snapshot.videoId.reset();
    EXPECT_EQ(cardOf(status).thumbnail.address, std::nullopt);
}

TEST(ToastCard, NoteAndClock) {
    // An empty note counts as no note.
    EXPECT_EQ(cardOf(statusOf(StreamPhase::live), "").note, std::nullopt);
    EXPECT_EQ(cardOf(statusOf(StreamPhase::live), "heads up").note, "heads up");

    auto upcoming = statusOf(StreamPhase::upcoming);
    // A start 300 seconds ahead makes the card tick: the pill reads "IN 5 MIN" and clockStarts
    // holds that start.
    upcoming.snapshot.scheduledStart = Date{toastCardNow.secondsSinceReferenceDate + 300};
    const auto stream = cardOf(upcoming);
    EXPECT_TRUE(stream.needsClock);
    EXPECT_EQ(stream.uploadBadge, std::nullopt);
    EXPECT_EQ(stream.pill.shouted(), "IN 5 MIN");
    EXPECT_EQ(stream.clockStarts, std::vector<Date>{*upcoming.snapshot.scheduledStart});

    auto upload = statusOf(StreamPhase::upcoming);
    // publishedAt marks the card as an upload, which gets the NEW badge and no clock even in the
    // upcoming phase.
    upload.snapshot.publishedAt = Date{toastCardNow.secondsSinceReferenceDate - 60};
    const auto uploadCard = cardOf(upload);
    EXPECT_EQ(uploadCard.uploadBadge, "NEW");
    EXPECT_FALSE(uploadCard.needsClock);
    // A live card built without an actual start needs no clock either.
    EXPECT_FALSE(cardOf(statusOf(StreamPhase::live)).needsClock);
}

}  // namespace
}  // namespace telvane
