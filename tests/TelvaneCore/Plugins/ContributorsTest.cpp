/*
 * Exercises the contributors that turn plugin state into shelf items: the chat contributor's
 * ticker and its wish for a chat column, the stream stats contributor's use of a smoothed reading
 * and its dropped option, and the sample builders behind every preview pill. Each shelfItems call
 * takes a PipShelfContext built by contextAt, which carries the time and settings the contributor
 * reads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TelvaneCore/Plugins/ChatPluginContributor.h"
#include "TelvaneCore/Plugins/PluginIDInfo.h"
#include "TelvaneCore/Plugins/PluginSamples.h"
#include "TelvaneCore/Plugins/StreamStatsContributor.h"

namespace telvane {
namespace {

// A fixed instant, so that ticker timing and uptime come out the same on every run.
const Date noon = Date::fromUnix(1790113630);

// The settings are moved in; every other context field stays at its default unless a test sets it.
PipShelfContext contextAt(Date now, PluginSettings settings = {}) {
    PipShelfContext context;
    context.now = now;
    context.settings = std::move(settings);
    return context;
}

std::vector<std::string> textsOf(const std::vector<PipShelfItem>& items) {
    std::vector<std::string> texts;
    for (const auto& item : items) texts.push_back(item.text());
    return texts;
}

TEST(ChatPluginContributor, TheTickerFollowsItsOptionAndStopEmptiesIt) {
    struct Case {
        std::string name;
        std::optional<std::string> ticker;  // none: nothing stored, the default
        std::vector<std::string> texts;
        bool settled;
    };
    // When the ticker is shown, the plain message has taken the ticker by noon + 9 and nothing is
    // left pending. With the option off, shelfItems returns nothing and leaves the queued message
    // pending, so settled is false.
    const Case cases[] = {
        {"the default shows the line", std::nullopt, {"@moth: hello"}, true},
        {"on", "on", {"@moth: hello"}, true},
        {"off leaves the ticker alone", "off", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChatPluginContributor chat;
        bool available = true;
        chat.columnAvailable = [&] { return available; };
        // A Super Chat holds the ticker; the plain message waits behind it.
        (void)chat.ticker.accept({{"@rich", "wow", true, "$5"}}, noon);
        (void)chat.ticker.accept({{"@moth", "hello", false, {}}}, noon + 1);
        PluginSettings settings;
        if (c.ticker) settings.setOption(PluginID::chat, ChatOption::ticker, *c.ticker);
        EXPECT_EQ(textsOf(chat.shelfItems(contextAt(noon + 9, settings))), c.texts);
        EXPECT_EQ(!chat.ticker.pending.has_value(), c.settled);
        // wantsChatColumn follows the columnAvailable callback on each call, whatever the ticker
        // option says.
        EXPECT_TRUE(chat.wantsChatColumn());
        available = false;
        EXPECT_FALSE(chat.wantsChatColumn());
    }

    ChatPluginContributor chat;
    chat.columnAvailable = [] { return true; };
    chat.videoId = "abcdefghijk";
    (void)chat.ticker.accept({{"@moth", "hello", false, {}}}, noon);
    // stop clears the ticker and drops the column wish even though the callback still returns
    // true, but it keeps videoId.
    chat.stop();
    EXPECT_TRUE(chat.shelfItems(contextAt(noon)).empty());
    EXPECT_FALSE(chat.wantsChatColumn());
    EXPECT_EQ(chat.videoId, "abcdefghijk");
}

TEST(StreamStatsContributor, PassesTheReadingAndTheDroppedOption) {
    StreamStatsContributor stats;
    EXPECT_TRUE(stats.needsStats());
    EXPECT_FALSE(stats.wantsChatColumn());
    // An actualStart 3723 seconds back is an uptime of 1:02:03, which needs no stats reading.
    PipShelfContext context = contextAt(noon);
    context.isLive = true;
    context.actualStart = noon - 3723;
    const auto bare = textsOf(stats.shelfItems(context));
    EXPECT_FALSE(bare.empty()) << "live and uptime need no reading";

    // Only the size, fps and droppedWindowPercent fields are filled; 1920 by 1080 should show up
    // as q 1080p in the joined texts.
    PipStatsSmoother::Reading reading;
    reading.stats.vw = 1920;
    reading.stats.vh = 1080;
    reading.stats.fps = 60;
    reading.droppedWindowPercent = 3.4;
    context.stats = reading;
    const auto withReading = textsOf(stats.shelfItems(context));
    const auto joined = [](const std::vector<std::string>& texts) {
        std::string out;
        for (const auto& t : texts) out += t + "|";
        return out;
    };
    EXPECT_NE(joined(withReading).find("q 1080p"), std::string::npos) << joined(withReading);
    EXPECT_NE(joined(withReading).find("3.4%"), std::string::npos) << "dropped frames show by default";

    // Turning the dropped option off removes the percentage and leaves the other items in place.
    context.settings.setOption(PluginID::stats, StatsOption::dropped, "off");
    EXPECT_EQ(joined(textsOf(stats.shelfItems(context))).find("3.4%"), std::string::npos);
}

// For every size and pill kind, the registered sample builders must yield a pill with visible
// text.
TEST(PluginSamples, EveryPluginGivesItsPreviewPill) {
    for (const auto size : allCases<PipShelf::SizeClass>()) {
        SCOPED_TRACE(textOf(size));
        for (const auto kind : allCases<ShelfPill::Kind>()) {
            const auto pill = ShelfLayout::samplePill(kind, size, PluginSamples::builders());
            ASSERT_TRUE(pill.has_value()) << textOf(kind);
            EXPECT_FALSE(pill->text().empty()) << textOf(kind);
        }
    }
}

}  // namespace
}  // namespace telvane
