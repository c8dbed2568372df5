/*
 * Builds made-up channel statuses, settings groups, a roster of followed channels and the
 * file-name lists of the preview captures, all without reading user state. The status builders
 * share sampleStatus, and live starts from upcoming and changes only its timing and phase.
 * settingsGroups and settingsRoster both walk the same static groupRows table in order, so each
 * roster channel's group id matches a group's id. settingsFiles crosses panes, sizes and looks,
 * and pluginFiles crosses palettes with shelf kinds. shelfItems puts the statistics, chat ticker
 * and clock items in that order for one fixed instant.
 */
#include "TelvaneCore/Shell/PreviewSamples.h"

#include <cctype>

#include "TelvaneCore/Plugins/ClockPlugin.h"
#include "TelvaneCore/Plugins/PluginSamples.h"
#include "TelvaneCore/Plugins/StreamStatsPlugin.h"
#include "TelvaneCore/Roster/DefaultChannels.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Tray/Appearance.h"

namespace telvane::PreviewSamples {

namespace {

constexpr std::string_view firstVideo = "dQw4w9WgXcQ";
constexpr std::string_view secondVideo = "jNQXAC9IVRw";

// Starts from an offline snapshot carrying the channel's handle and title, then overwrites its
// video id and title. The watch URL is built from the same video id, so the link and the snapshot
// always agree.
ChannelStatus sampleStatus(const FollowedChannel& channel, std::string_view videoId, std::string title,
                           StreamPhase phase, double nextPoll) {
    LiveSnapshot snapshot = LiveSnapshot::offline(channel.handle, std::nullopt, channel.title);
    snapshot.videoId = std::string(videoId);
    snapshot.title = std::move(title);
    return ChannelStatus(channel, snapshot, phase, nextPoll, YouTubeURL::watchURL(videoId), {}, true);
}

// One settings group and the titles of its channels. Each row's id becomes both the group id and
// the group id of every channel made from its titles.
struct GroupRow {
    std::string_view id;
    std::string_view label;
    bool alerts;
    GroupMode mode;
    std::vector<std::string> titles;
};

std::vector<std::string> showTitles() {
    static constexpr std::string_view names[] = {"The Workshop", "Weekly Roundup", "Deep Dive",
                                                 "Studio Hour",  "Long Form",      "Q&A"};
    std::vector<std::string> out;
    // The name index is n % 6, so n = 1 gives "Show 1: Weekly Roundup" and n = 6 wraps to index 0,
    // "Show 6: The Workshop". The 24 titles use each of the six names four times.
    for (int n = 1; n <= 24; ++n) out.push_back("Show " + std::to_string(n) + ": " + std::string(names[n % 6]));
    return out;
}

// Built once on first call and kept for the program's life, so the returned reference stays valid.
// Row order sets each group's index in settingsGroups.
const std::vector<GroupRow>& groupRows() {
    static const std::vector<GroupRow> rows{
        {ChannelGroup::liveId,
         "vibecoders",
         true,
         GroupMode::liveStreams,
         {"Night Coder", "Pair With Me", "Compiler Cafe", "Rust Hour", "Late Build", "Open Source Friday",
          "Kernel Corner", "Pixel Forge", "Type Safe", "Ship It Live", "Refactor Radio", "Debug Den", "Code Garden",
          "Lambda Lounge", "Merge Window"}},
        {"streamers", "streamers", true, GroupMode::liveStreams, {"Speedrun Sam", "Cozy Quests", "Arcade Nights"}},
        {"vloggers",
         "vloggers",
         true,
         GroupMode::dailyUploads,
         {"City Walks", "Van Life Notes", "Kitchen Diaries", "Trail Journal", "Morning Pages"}},
        {ChannelGroup::webcamId,
         "webcams",
         false,
         GroupMode::liveStreams,
         {"Harbour Cam", "Alpine Pass", "Bird Feeder"}},
        {ChannelGroup::ambientId,
         "ambient",
         false,
         GroupMode::liveStreams,
         {"Rain Room", "Fireplace Loop", "Lofi Study"}},
        {"shorts", "SHORTS", true, GroupMode::shorts, {"Quick Bits"}},
        {"shows", "shows", true, GroupMode::shows, showTitles()},
        {"music", "MUSIC", true, GroupMode::shows, {"Synth Sessions"}},
        {"news", "NEWS", true, GroupMode::liveStreams, {"Morning Desk"}},
    };
    return rows;
}

}  // namespace

// Scheduled 720 after `now`, with a thumbnail. Polling comes after 60.
ChannelStatus upcoming(Date now) {
    auto status = sampleStatus(DefaultChannels::liveOne(), firstVideo, "Building a tray app from scratch — day 12",
                               StreamPhase::upcoming, 60);
    status.snapshot.scheduledStart = now + 720;
    status.snapshot.thumbnailURL = YouTubeURL::thumbnailURL(firstVideo);
    // Set after the snapshot edits so the single stream carries the scheduled start and the
    // thumbnail too.
    status.streams = {status.snapshot};
    return status;
}

// Reuses upcoming's channel, video, title and thumbnail. It starts 30 after a scheduled start 60
// before `now`, and polls after 120.
ChannelStatus live(Date now) {
    auto status = upcoming(now);
    status.phase = StreamPhase::live;
    status.nextPoll = 120;
    status.snapshot.scheduledStart = now - 60;
    status.snapshot.actualStart = now - 30;
    // Needed again because the copy made in upcoming still holds the start 720 ahead and no actual
    // start.
    status.streams = {status.snapshot};
    return status;
}

// The second default channel and video, scheduled 2700 after `now`, with no thumbnail set.
ChannelStatus secondUpcoming(Date now) {
    auto status = sampleStatus(DefaultChannels::liveTwo(), secondVideo, "Sunday jam", StreamPhase::upcoming, 300);
    status.snapshot.scheduledStart = now + 2700;
    status.streams = {status.snapshot};
    return status;
}

// Live with a long title and an actual start of exactly `now`, but no scheduled start.
ChannelStatus chrome(Date now) {
    auto status = sampleStatus(DefaultChannels::liveOne(), firstVideo,
                               "Building a tray app from scratch — day 12: packaging, previews and polish",
                               StreamPhase::live, 120);
    status.snapshot.actualStart = now;
    status.streams = {status.snapshot};
    return status;
}

std::vector<ChannelGroup> settingsGroups() {
    std::vector<ChannelGroup> out;
    std::int64_t index = 0;
    // The index runs from 0 to 8 over the nine rows, following table order.
    for (const auto& row : groupRows()) out.emplace_back(std::string(row.id), row.label, row.alerts, index++, row.mode);
    // The idle group always comes last, after the nine made groups.
    out.push_back(ChannelGroup::idle());
    return out;
}

// Keeps only the bytes isalnum accepts, lowercased. For example, "Q&A" gives "qa" and "Show 1:
// Weekly Roundup" gives "show1weeklyroundup". The cast to unsigned char keeps negative char values
// away from isalnum and tolower.
std::string handleOf(std::string_view title) {
    std::string out;
    for (const char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0) out += static_cast<char>(std::tolower(byte));
    }
    return out;
}

// Makes one channel per title, grouped under its row's id. Only "nightcoder" gets the optional
// "shows" and only "pairwithme" gets true in the last argument. Every other channel gets nullopt
// and false.
std::vector<FollowedChannel> settingsRoster() {
    std::vector<FollowedChannel> out;
    for (const auto& row : groupRows()) {
        for (const auto& title : row.titles) {
            const std::string handle = handleOf(title);
            out.emplace_back(handle, std::nullopt, title, 0, std::string(row.id),
                             handle == "nightcoder" ? std::optional<std::string>("shows") : std::nullopt,
                             handle == "pairwithme");
        }
    }
    return out;
}

const std::vector<WindowSize>& settingsSizes() {
    // The base size has an empty suffix, so its files carry no size part in their names.
    static const std::vector<WindowSize> sizes{{"", 760, 560}, {"-full", 760, 1800}, {"-min", 680, 480}};
    return sizes;
}

const std::vector<Look>& settingsLooks() {
    static const std::vector<Look> looks{{"light", false}, {"dark", true}};
    return looks;
}

const std::vector<SettingsPane>& settingsPanes() {
    static const std::vector<SettingsPane> panes{
        SettingsPane::channels, SettingsPane::account,  SettingsPane::alerts,
        SettingsPane::player,   SettingsPane::saves,    SettingsPane::appearance,
        SettingsPane::plugins,  SettingsPane::advanced, SettingsPane::about};
    return panes;
}

// The loops run pane, then size, then look, giving 9 × 3 × 2 = 54 names. For each pane the order
// is "<id>-light.png", "<id>-dark.png", "<id>-full-light.png", and so on.
std::vector<std::string> settingsFiles() {
    std::vector<std::string> out;
    for (const auto pane : settingsPanes())
        for (const auto& size : settingsSizes())
            for (const auto& look : settingsLooks())
                out.push_back(std::string(pane.id()) + size.suffix + "-" + look.name + ".png");
    return out;
}

const std::vector<ShelfKind>& shelfKinds() {
    using enum PipShelf::SizeClass;
    // Three kinds share the regular class and a 560×315 picture and differ only in the nerds or
    // fading flag. "tiny" uses 300×169.
    static const std::vector<ShelfKind> kinds{{"regular", regular, 560, 315, false, false},
                                              {"tiny", tiny, 300, 169, false, false},
                                              {"nerds", regular, 560, 315, true, false},
                                              {"fading", regular, 560, 315, false, true}};
    return kinds;
}

const std::vector<const ThemePalette*>& pluginPalettes() {
    static const std::vector<const ThemePalette*> palettes{&ThemePalette::ember, &ThemePalette::slate,
                                                           &ThemePalette::midnight, &ThemePalette::paper};
    return palettes;
}

// The item order is fixed: statistics first, then the ticker, then the clock. With nerds set, the
// plain statistics are swapped for the expanded list built from a fixed reading.
std::vector<PipShelfItem> shelfItems(PipShelf::SizeClass size, bool nerds, bool fading) {
    namespace S = ShelfLayout::Sample;
    const auto builders = PluginSamples::builders();
    std::vector<PipShelfItem> out = builders.stats(size);
    if (nerds) {
        PipStats reading;
        reading.vw = S::videoWidth;
        reading.vh = S::videoHeight;
        reading.fps = S::framesPerSecond;
        reading.vfps = static_cast<std::int64_t>(S::framesPerSecond);
        reading.df = 3;
        reading.tf = 41220;
        reading.buf = 14.2;
        reading.cod = "av01.0.09M.08";
        // Replaces `out` rather than appending, so the statistics do not appear twice.
        out = StreamStatsPlugin::expanded(out, StreamStatsPlugin::nerdItems(reading, S::droppedPercent, size));
    }
    const auto ticker = builders.ticker(size);
    out.insert(out.end(), ticker.begin(), ticker.end());
    ClockPlugin::Input clock;
    // The clock uses the sample's fixed instant rather than the current time, so captures do not
    // change from run to run.
    clock.now = Date::fromUnix(static_cast<double>(S::unixTime));
    clock.sizeClass = size;
    clock.format = ClockPlugin::Format::twentyFourHour;
    clock.systemUses24Hour = true;
    clock.showsDate = true;
    // A fading clock gets zero sleep time left. Any other clock gets the sample's remaining
    // seconds out of the same total.
    clock.sleepRemaining = fading ? 0 : S::sleepRemainingSeconds;
    clock.sleepTotal = S::sleepTotalSeconds;
    clock.fading = fading;
    clock.locale = std::string(S::locale);
    clock.timeZone = std::string(S::timeZone);
    const auto clockItems = ClockPlugin::items(clock);
    out.insert(out.end(), clockItems.begin(), clockItems.end());
    return out;
}

// Each palette gives six names: four "shelf-<kind>-<theme>.png", then the full-screen and fresh
// plugins-pane captures. With four palettes that makes 24 names, in palette order.
std::vector<std::string> pluginFiles() {
    std::vector<std::string> out;
    for (const auto* palette : pluginPalettes()) {
        const std::string theme(textOf(palette->theme));
        for (const auto& kind : shelfKinds()) out.push_back("shelf-" + kind.name + "-" + theme + ".png");
        out.push_back("fullscreen-" + theme + ".png");
        out.push_back("plugins-pane-fresh-" + theme + ".png");
    }
    return out;
}

}  // namespace telvane::PreviewSamples
