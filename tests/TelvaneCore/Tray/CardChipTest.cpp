/*
 * Runs tables of chip cases through CardChips::enabled and CardChips::press on rows built by
 * focusedRow, which wraps a live stream with an optional video id and its watch URL. Copies of
 * that row clear the handle, drop the watch URL or move into the "_today" group, so each rule is
 * seen on its own. Press results are compared as whole CardPress values. The last test checks
 * which presses need the controller.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Tray/CardChip.h"

using namespace telvane;

namespace {

// A snapshot for the channel "chan" that carries only the given video id.
LiveSnapshot streamOf(std::optional<std::string> videoId) {
    LiveSnapshot s{"chan"};
    s.videoId = std::move(videoId);
    return s;
}

// A row focused on a stream, as a card hands it over.
ChannelStatus focusedRow(std::optional<std::string> videoId, std::string groupId = "live") {
    FollowedChannel channel("chan", std::nullopt, "Chan TV", 0, std::move(groupId));
    const auto stream = streamOf(videoId);
    // A watch URL is built only when an id is present; a row made from std::nullopt has none.
    const auto watch = videoId ? YouTubeURL::watchURL(*videoId) : std::nullopt;
    return ChannelStatus(channel, stream, StreamPhase::live, 60, watch);
}

}  // namespace

TEST(CardChip, Enabled) {
    struct Case {
        CardChip chip;
        ChannelStatus row;
        bool enabled;
        const char* what;
    };
    auto noHandle = focusedRow("video0001");
    // With the handle cleared there is nothing to build a channel address from, so the channel
    // chip is off and pressing it yields Nothing.
    noHandle.channel.handle.clear();
    auto noWatch = focusedRow("video0001");
    noWatch.watchURL.reset();
    // The "_today" group makes a history row: seen and remove are off there, while watch and pip
    // stay on.
    const auto history = focusedRow("video0001", "_today");
    const Case cases[] = {
        {CardChip::channel, focusedRow("video0001"), true, "a handle"},
        {CardChip::channel, noHandle, false, "no handle"},
        {CardChip::watch, noWatch, false, "no watch page"},
        {CardChip::tweet, noWatch, false, "tweet needs the watch page too"},
        {CardChip::tweet, focusedRow("video0001"), true, "a watch page"},
        {CardChip::pip, noWatch, true, "the player needs only the video"},
        {CardChip::pip, focusedRow(std::nullopt), false, "no video id"},
        {CardChip::pip, focusedRow(""), false, "an empty video id"},
        {CardChip::pip, focusedRow("not an id"), false, "a video id of the wrong shape"},
        {CardChip::save, focusedRow("video0001"), false, "saving is off"},
        {CardChip::seen, history, false, "history rows are seen already"},
        {CardChip::remove, history, false, "history rows cannot be removed"},
        {CardChip::watch, history, true, "history rows still open their page"},
        {CardChip::pip, history, true, "and play"},
        {CardChip::seen, focusedRow("video0001"), true, "an ordinary row"},
    };
    // The row's own snapshot is passed as the stream, so pip follows the snapshot's video id,
    // while watch and tweet follow the row's watch URL.
    for (const auto& c : cases) EXPECT_EQ(CardChips::enabled(c.chip, c.row, c.row.snapshot), c.enabled) << c.what;
}

TEST(CardChip, Press) {
    using Press = CardPress;
    const auto row = focusedRow("first0001");
    // For the watch, pip, tweet and seen chips, press acts on the focused row, not the card's own
    // row; the distinct ids first0001 and second002 make that visible in the expected URLs.
    const auto focused = focusedRow("second002");
    auto byId = row;
    // A handle in channel-id form opens the /channel/ page instead of an @ page; "@MixedCase"
    // keeps its case both in the URL and in the removal prompt.
    byId.channel.handle = "UCabcdefghijklmnopqrstuv";
    auto stored = row;
    stored.channel.handle = "@MixedCase";
    auto noHandle = row;
    noHandle.channel.handle.clear();
    auto noWatch = focused;
    noWatch.watchURL.reset();
    struct Case {
        CardChip chip;
        ChannelStatus row;
        ChannelStatus focused;
        Press press;
        const char* what;
    };
    const Case cases[] = {
        {CardChip::channel, row, focused, {Press::OpenAfterDismiss{"https://www.youtube.com/@chan"}}, "channel page"},
        {CardChip::channel, stored, focused, {Press::OpenAfterDismiss{"https://www.youtube.com/@MixedCase"}},
         "the handle as stored"},
        {CardChip::channel, byId, focused,
         {Press::OpenAfterDismiss{"https://www.youtube.com/channel/UCabcdefghijklmnopqrstuv"}},
         "a channel followed by its id opens its id page"},
        {CardChip::channel, noHandle, focused, {Press::Nothing{}}, "no address"},
        {CardChip::watch, row, focused, {Press::OpenAfterDismiss{"https://www.youtube.com/watch?v=second002"}},
         "the focused stream's page"},
        {CardChip::watch, row, noWatch, {Press::Nothing{}}, "no watch page"},
        {CardChip::pip, row, focused, {Press::OpenPlayer{focused}}, "plays the focused stream"},
        {CardChip::pip, row, focusedRow(""), {Press::Nothing{}}, "never a player for an empty id"},
        {CardChip::tweet, row, noWatch, {Press::ComposeTweet{noWatch}}, "the controller decides on the draft"},
        {CardChip::save, row, focused, {Press::Nothing{}}, "saving is off"},
        {CardChip::seen, row, focused, {Press::MarkSeen{focused}}, "marks the focused row"},
        {CardChip::remove, stored, focused, {Press::AskRemove{"@MixedCase"}}, "removal names the stored handle"},
    };
    for (const auto& c : cases) EXPECT_EQ(CardChips::press(c.chip, c.row, c.focused), c.press) << c.what;
}

TEST(CardChip, OnlyRemovalWorksWithoutTheController) {
    const auto row = focusedRow("video0001");
    // On an ordinary row every press needs the controller except save, which yields Nothing, and
    // remove, which yields AskRemove.
    for (const auto chip : CardChips::all) {
        const auto press = CardChips::press(chip, row, row);
        const bool acts = chip != CardChip::save && chip != CardChip::remove;
        EXPECT_EQ(press.needsController(), acts) << static_cast<int>(chip);
    }
}
