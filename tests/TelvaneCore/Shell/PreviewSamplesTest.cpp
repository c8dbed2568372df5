/*
 * Checks the fixed sample data used for preview captures: channel statuses placed at offsets from
 * a given now, the settings groups and roster, handles derived from titles, the capture file names
 * in order, and the shelf item sets for each kind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "TelvaneCore/Shell/PreviewSamples.h"

namespace telvane {
namespace {

namespace PS = PreviewSamples;

// Samples are built from this instant, so every offset below is measured from it rather than from
// the clock.
const Date previewNow = Date::fromUnix(1'800'000'000);

TEST(PreviewSamples, StatusesStandAtTheirTimesAroundNow) {
    // startsIn is scheduledStart minus now and startedAgo is now minus actualStart. For example,
    // the live sample was scheduled 60 s ago and started 30 s ago, and the chrome sample has no
    // schedule and started at now.
    const struct {
        ChannelStatus status;
        StreamPhase phase;
        std::optional<double> startsIn;
        std::optional<double> startedAgo;
    } cases[] = {
        {PS::upcoming(previewNow), StreamPhase::upcoming, 720, std::nullopt},
        {PS::live(previewNow), StreamPhase::live, -60, 30},
        {PS::secondUpcoming(previewNow), StreamPhase::upcoming, 2700, std::nullopt},
        {PS::chrome(previewNow), StreamPhase::live, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.status.snapshot.title);
        EXPECT_EQ(c.status.phase, c.phase);
        const auto& snapshot = c.status.snapshot;
        EXPECT_EQ(snapshot.scheduledStart ? std::optional(*snapshot.scheduledStart - previewNow) : std::nullopt,
                  c.startsIn);
        EXPECT_EQ(snapshot.actualStart ? std::optional(previewNow - *snapshot.actualStart) : std::nullopt,
                  c.startedAgo);
        EXPECT_TRUE(c.status.confirmed);
        // Stops the case before watchURL is dereferenced. The URL must contain the snapshot's
        // video id, and streams holds just that snapshot.
        ASSERT_TRUE(c.status.watchURL);
        EXPECT_NE(c.status.watchURL->find(*snapshot.videoId), std::string::npos);
        EXPECT_EQ(c.status.streams, std::vector{snapshot});
    }
    // The panel's two rows come from two channels.
    EXPECT_NE(PS::live(previewNow).channel.handle, PS::secondUpcoming(previewNow).channel.handle);
}

TEST(PreviewSamples, SettingsRosterFillsEveryGroupWithItsSpecialChannels) {
    const auto groups = PS::settingsGroups();
    // There are ten groups: the live group first under its sample label, the idle group last, and
    // every group but the last with a sortIndex equal to its position.
    ASSERT_EQ(groups.size(), 10u);
    EXPECT_EQ(groups.front().id, ChannelGroup::liveId);
    EXPECT_EQ(groups.front().label, "vibecoders");
    EXPECT_EQ(groups.back(), ChannelGroup::idle());
    for (std::size_t i = 0; i + 1 < groups.size(); ++i) EXPECT_EQ(groups[i].sortIndex, static_cast<std::int64_t>(i));

    const auto roster = PS::settingsRoster();
    std::map<std::string, int> perGroup;
    for (const auto& channel : roster) ++perGroup[channel.groupId];
    const std::map<std::string, int> expected{{"live", 15},  {"streamers", 3}, {"vloggers", 5},
                                              {"webcam", 3}, {"ambient", 3},   {"shorts", 1},
                                              {"shows", 24}, {"music", 1},     {"news", 1}};
    // The counts total 56 channels spread over nine group ids.
    EXPECT_EQ(perGroup, expected);

    // A missing handle records a failure and yields a default channel, so the checks after it fail
    // instead of reading past the end.
    const auto byHandle = [&](const std::string& handle) {
        const auto found = std::ranges::find(roster, handle, &FollowedChannel::handle);
        EXPECT_NE(found, roster.end()) << handle;
        return found == roster.end() ? FollowedChannel() : *found;
    };
    // Show channels take their handles from their titles through handleOf, so "Show 24: The
    // Workshop" becomes show24theworkshop.
    EXPECT_EQ(byHandle("show1weeklyroundup").title, "Show 1: Weekly Roundup");
    EXPECT_EQ(byHandle("show24theworkshop").title, "Show 24: The Workshop");
    EXPECT_EQ(byHandle("nightcoder").episodesGroupId, std::optional<std::string>("shows"));
    for (const auto& channel : roster) {
        EXPECT_EQ(channel.hidden, channel.handle == "pairwithme") << channel.handle;
        if (channel.handle != "nightcoder") {
            EXPECT_EQ(channel.episodesGroupId, std::nullopt) << channel.handle;
        }
    }
}

TEST(PreviewSamples, HandlesKeepOnlyLowercasedLettersAndDigits) {
    // handleOf lowercases letters, keeps digits and drops everything else, so a title of spaces
    // gives an empty handle.
    const std::pair<const char*, const char*> cases[] = {
        {"Show 12: Q&A", "show12qa"}, {"Night Coder", "nightcoder"}, {"  ", ""}, {"ABC-123", "abc123"}};
    for (const auto& [title, handle] : cases) EXPECT_EQ(PS::handleOf(title), handle) << title;
}

TEST(PreviewSamples, FileNamesInCaptureOrder) {
    const auto settings = PS::settingsFiles();
    // The lists are in capture order, so positions are fixed: there are 54 settings files, and the
    // fourth is the full dark channels view.
    EXPECT_EQ(settings.size(), 54u);
    EXPECT_EQ(settings.front(), "channels-light.png");
    EXPECT_EQ(settings[3], "channels-full-dark.png");
    EXPECT_EQ(settings.back(), "about-min-dark.png");

    const auto plugins = PS::pluginFiles();
    const std::vector<std::string> ember{"shelf-regular-ember.png", "shelf-tiny-ember.png",
                                         "shelf-nerds-ember.png",   "shelf-fading-ember.png",
                                         "fullscreen-ember.png",    "plugins-pane-fresh-ember.png"};
    ASSERT_EQ(plugins.size(), 24u);
    EXPECT_EQ(std::vector(plugins.begin(), plugins.begin() + 6), ember);
    EXPECT_EQ(plugins.back(), "plugins-pane-fresh-paper.png");
    // The 24 plugin files start with the six ember captures and end on paper, and no name contains
    // "automatic".
    EXPECT_TRUE(std::ranges::none_of(plugins, [](const std::string& f) { return f.contains("automatic"); }));
}

TEST(PreviewSamples, OnlyTheNerdShelfExpandsAndOnlyTheFadingOneFades) {
    const auto has = [](const std::vector<PipShelfItem>& items, std::string_view id) {
        return std::ranges::any_of(items, [&](const PipShelfItem& i) { return i.id == id; });
    };
    for (const auto& kind : PS::shelfKinds()) {
        SCOPED_TRACE(kind.name);
        // Each kind's size, nerd and fading settings build its items. The nerd buffer item appears
        // exactly when nerds is set, and then the plain quality item is absent.
        const auto items = PS::shelfItems(kind.size, kind.nerds, kind.fading);
        EXPECT_EQ(has(items, "stats.nerd.buffer"), kind.nerds);
        // The detailed items stand in for the plain quality.
        if (kind.nerds) {
            EXPECT_FALSE(has(items, "stats.quality"));
        }
        EXPECT_TRUE(has(items, "clock.time"));
        const auto sleep = std::ranges::find(items, std::string("clock.sleep"), &PipShelfItem::id);
        ASSERT_NE(sleep, items.end());
        // The sleep item must exist, and it carries the fading emphasis exactly when the kind
        // fades.
        EXPECT_EQ(sleep->emphasis == ShelfPillEmphasis::fading, kind.fading);
        // Statistics, then the ticker, then the clock.
        EXPECT_EQ(items.front().plugin, PluginID::stats);
        EXPECT_EQ(items.back().plugin, PluginID::clock);
        EXPECT_TRUE(std::ranges::any_of(items, [](const PipShelfItem& i) { return i.plugin == PluginID::chat; }));
    }
}

}  // namespace
}  // namespace telvane
