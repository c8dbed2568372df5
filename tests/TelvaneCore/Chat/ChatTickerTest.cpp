/*
 * Tests ChatPluginNeeds::decide and ChatTicker. decide turns the plugin's active state, its ticker
 * and column options and the presence of live chat into what must stay loaded. accept takes
 * batches of tapped messages into the ticker, which keeps one shown message, its shownAt time and
 * at most one pending message. A Super Chat holds the shown slot for eight seconds while later
 * messages wait in pending until settle promotes them, and redraws are throttled. items turns the
 * shown message into at most one shelf item made of toned runs.
 */
#include "TelvaneCore/Chat/ChatTicker.h"

#include <gtest/gtest.h>

#include <vector>

#include "TelvaneCore/Chat/ChatPluginNeeds.h"

namespace telvane {
namespace {

using Message = ChatTap::Message;
using Tone = PipShelfItem::Tone;
using SizeClass = PipShelf::SizeClass;

constexpr Date tickerStart{800000000};

const Message hello{"Mira", "hello", false, ""};
const Message again{"tobi", "again", false, ""};
const Message third{"Ana", "third", false, ""};
const Message paid{"Grzegorz", "thanks!", true, "€5.00"};
const Message paidMore{"deltaFox", "more", true, "$20.00"};

// decide gives none unless the plugin is active, live chat exists and at least one option is on.
// Otherwise tap follows the ticker option and column follows the column option.
struct NeedsCase {
    bool active, ticker, column, hasLiveChat;
    ChatPluginNeeds needs;
};

TEST(ChatPluginNeeds, DecidesFromThePluginItsOptionsAndTheLiveChat) {
    const NeedsCase cases[] = {
        {false, true, true, true, ChatPluginNeeds::none},
        {true, true, true, false, ChatPluginNeeds::none},
        {true, false, false, true, ChatPluginNeeds::none},
        {true, true, false, true, {.keepLoaded = true, .tap = true, .column = false}},
        {true, false, true, true, {.keepLoaded = true, .tap = false, .column = true}},
        {true, true, true, true, {.keepLoaded = true, .tap = true, .column = true}},
    };
    for (const NeedsCase& c : cases) {
        EXPECT_EQ(ChatPluginNeeds::decide(c.active, c.ticker, c.column, c.hasLiveChat), c.needs)
            << c.active << c.ticker << c.column << c.hasLiveChat;
    }
}

// One batch (or a settle) at a time after the start, and the ticker after it.
struct TickerStep {
    // Seconds after tickerStart. settles chooses settle instead of accept.
    double at;
    bool settles;
    std::vector<Message> batch;
    // What accept must return; a settle step does not check it.
    bool redraw;
    std::optional<Message> shown;
    double shownAt;  // after the start
    std::optional<Message> pending;
};

TEST(ChatTicker, HoldsASuperChatForEightSecondsAndThrottlesRedraws) {
    // Trace: the last of a batch is shown, so third at 0. paid replaces it at 0.125 s, but with no
    // redraw so soon after the last one. At 3 s, hello becomes pending behind paid with a redraw,
    // and at 3.125 s again replaces it with none. A settle at 8 s, 7.875 s after paid, keeps paid;
    // at 8.125 s, eight seconds on, again is promoted. At 19 s paidMore is eight seconds old, so
    // hello shows at once.
    const TickerStep steps[] = {
        {0, false, {hello, again, third}, true, third, 0, std::nullopt},
        // Changed but not redrawn: too soon after the last redraw.
        {0.125, false, {paid}, false, paid, 0.125, std::nullopt},
        {3, false, {hello}, true, paid, 0.125, hello},
        {3.125, false, {again}, false, paid, 0.125, again},
        {8, true, {}, false, paid, 0.125, again},
        // Shown from its promotion, not its arrival.
        {8.125, true, {}, false, again, 8.125, std::nullopt},
        // A Super Chat replaces a held one at once and clears what waited.
        {9, false, {paid}, true, paid, 9, std::nullopt},
        {10, false, {hello}, true, paid, 9, hello},
        {11, false, {paidMore}, true, paidMore, 11, std::nullopt},
        // An empty batch changes nothing and settles nothing.
        {19, false, {}, false, paidMore, 11, std::nullopt},
        {19, false, {hello}, true, hello, 19, std::nullopt},
    };
    ChatTicker ticker;
    for (const TickerStep& s : steps) {
        SCOPED_TRACE(::testing::Message() << "at " << s.at << " s");
        const Date now = tickerStart + s.at;
        if (s.settles) {
            // settle returns nothing; its effect shows in shown, shownAt and pending.
            ticker.settle(now);
        } else {
            EXPECT_EQ(ticker.accept(s.batch, now), s.redraw);
        }
        EXPECT_EQ(ticker.shown, s.shown);
        // shownAt is set exactly when a message is shown.
        EXPECT_EQ(ticker.shownAt, s.shown ? std::optional(tickerStart + s.shownAt) : std::nullopt);
        EXPECT_EQ(ticker.pending, s.pending);
    }
    // Held from a Super Chat's arrival; a clock that went back counts as held.
    ticker.accept({paid}, tickerStart + 20);
    EXPECT_TRUE(ticker.isHighlighted(tickerStart + 19));
    EXPECT_TRUE(ticker.isHighlighted(tickerStart + 27.875));
    EXPECT_FALSE(ticker.isHighlighted(tickerStart + 28));
    ticker.reset();
    // reset returns the ticker to its default-constructed state.
    EXPECT_EQ(ticker, ChatTicker());
}

struct ItemCase {
    const char* name;
    Message message;
    double age;  // seconds since it was shown
    SizeClass sizeClass;
    bool columnShown;
    std::vector<PipShelfItem::Run> runs;  // none: no item
    ShelfPillEmphasis emphasis;
};

TEST(ChatTicker, ItsShelfItemShowsTheMessageInRuns) {
    const Message authorOnly{"Mira", "", false, ""};
    const Message amountOnly{"", "", true, "€2.00"};
    // While highlighted, every run is accent and emphasis is superChat; a non-tiny size puts the
    // amount and a space first. Tiny drops the amount unless it is all there is, and then shows it
    // without the space. After eight seconds the amount goes and the text turns muted, though an
    // amount-only message keeps its amount. An author without text loses the colon. At full screen
    // no item is made while the column is shown.
    const ItemCase cases[] = {
        {"highlighted",
         paid,
         1,
         SizeClass::regular,
         false,
         {{"€5.00 ", Tone::accent}, {"Grzegorz: ", Tone::accent}, {"thanks!", Tone::accent}},
         ShelfPillEmphasis::superChat},
        {"highlighted, tiny",
         paid,
         1,
         SizeClass::tiny,
         false,
         {{"Grzegorz: ", Tone::accent}, {"thanks!", Tone::accent}},
         ShelfPillEmphasis::superChat},
        {"after the highlight",
         paid,
         8,
         SizeClass::regular,
         false,
         {{"Grzegorz: ", Tone::accent}, {"thanks!", Tone::muted}},
         ShelfPillEmphasis::normal},
        {"ordinary",
         hello,
         0,
         SizeClass::regular,
         false,
         {{"Mira: ", Tone::accent}, {"hello", Tone::muted}},
         ShelfPillEmphasis::normal},
        {"an author only",
         authorOnly,
         0,
         SizeClass::regular,
         false,
         {{"Mira", Tone::accent}},
         ShelfPillEmphasis::normal},
        {"an amount only",
         amountOnly,
         0,
         SizeClass::regular,
         false,
         {{"€2.00 ", Tone::accent}},
         ShelfPillEmphasis::superChat},
        {"an amount only, tiny",
         amountOnly,
         0,
         SizeClass::tiny,
         false,
         {{"€2.00", Tone::accent}},
         ShelfPillEmphasis::superChat},
        {"an amount only, later",
         amountOnly,
         9,
         SizeClass::regular,
         false,
         {{"€2.00", Tone::accent}},
         ShelfPillEmphasis::normal},
        {"full screen beside the column", hello, 0, SizeClass::fullScreen, true, {}, ShelfPillEmphasis::normal},
        {"full screen",
         hello,
         0,
         SizeClass::fullScreen,
         false,
         {{"Mira: ", Tone::accent}, {"hello", Tone::muted}},
         ShelfPillEmphasis::normal},
    };
    for (const ItemCase& c : cases) {
        ChatTicker ticker;
        // Each case starts a fresh ticker and shows its message at tickerStart, so age is the time
        // since showing.
        ticker.accept({c.message}, tickerStart);
        const auto items = ticker.items(tickerStart + c.age, c.sizeClass, c.columnShown);
        if (c.runs.empty()) {
            EXPECT_TRUE(items.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(items.size(), 1u) << c.name;
        // Every item has the same id and plugin and no mark, whatever its message.
        EXPECT_EQ(items[0].id, "chat.ticker") << c.name;
        EXPECT_EQ(items[0].plugin, PluginID::chat) << c.name;
        EXPECT_EQ(items[0].runs, c.runs) << c.name;
        EXPECT_FALSE(items[0].mark) << c.name;
        EXPECT_EQ(items[0].emphasis, c.emphasis) << c.name;
    }
    // A ticker with nothing shown yields no items.
    EXPECT_TRUE(ChatTicker().items(tickerStart, SizeClass::regular, false).empty());
}

}  // namespace
}  // namespace telvane
