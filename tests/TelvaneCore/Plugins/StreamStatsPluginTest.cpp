/*
 * Tests the stream statistics plugin: the uptime, quality and dropped-frame text, the plain live,
 * uptime, quality and dropped items chosen by size class, the detailed nerd items built from a raw
 * PipStats reading, and expanded, which swaps the plain quality and dropped items for the nerd
 * ones. liveInput describes a stream live for 3723 seconds at 1920 by 1080 and 60 fps with 3.44
 * percent dropped, and each test changes one field from there.
 */
#include "TelvaneCore/Plugins/StreamStatsPlugin.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace telvane {
namespace {

using PipShelf::SizeClass;
using Tone = PipShelfItem::Tone;
using Runs = std::vector<PipShelfItem::Run>;
using Ids = std::vector<std::string>;

constexpr double streamStatsPluginNan = std::numeric_limits<double>::quiet_NaN();
constexpr double streamStatsPluginInf = std::numeric_limits<double>::infinity();

const Date now = Date::fromUnix(1790113630);

// Fills only the size and frame-rate fields; every other statistic stays unset, so the quality and
// nerd tests see only what they set.
PipStats sample(std::int64_t width, std::int64_t height, std::optional<std::int64_t> frameRate = std::nullopt) {
    PipStats s;
    s.vw = width;
    s.vh = height;
    s.vfps = frameRate;
    return s;
}

// A start 3723 seconds before now gives an uptime of 1:02:03 in long form and 1:02 in short form.
StreamStatsPlugin::Input liveInput(SizeClass size) {
    return {true, now - 3723, now, sample(1920, 1080, 60), 3.44, true, size};
}

Ids streamStatsPluginIds(const std::vector<PipShelfItem>& items) {
    Ids out;
    for (const auto& i : items) out.push_back(i.id);
    return out;
}

// A placeholder item with fixed text, so that Expanding compares only ids, plugins and positions.
PipShelfItem plain(std::string id, PluginID plugin = PluginID::stats) {
    return {std::move(id), plugin, {{"x", Tone::value}}, std::nullopt, ShelfPillEmphasis::normal};
}

TEST(StreamStatsPlugin, UptimeText) {
    struct Case {
        double seconds;
        bool isShort;
        const char* text;
    };
    // Seconds are truncated, not rounded: 42.9 gives 0:42 and 3599.9 gives 59:59. Long form adds
    // hours and seconds once past an hour (3723 gives 1:02:03). Short form shows hours and minutes
    // past an hour and minutes and seconds under one. Hours do not wrap at 24: 97200 s is
    // 27:00:00.
    const Case cases[] = {
        {425, false, "7:05"},       {42, false, "0:42"},    {42.9, true, "0:42"},     {0, false, "0:00"},
        {3599.9, false, "59:59"},   {3723, true, "1:02"},   {3723, false, "1:02:03"}, {3600, false, "1:00:00"},
        {97200, false, "27:00:00"}, {97200, true, "27:00"}, {36000, true, "10:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(StreamStatsPlugin::uptime(c.seconds, c.isShort), c.text) << c.seconds;
}

TEST(StreamStatsPlugin, QualityText) {
    struct Case {
        PipStats stats;
        std::optional<std::string> text;
    };
    auto label = [](std::optional<std::int64_t> w, std::optional<std::int64_t> h, const char* q) {
        PipStats s;
        s.vw = w;
        s.vh = h;
        s.q = q;
        return s;
    };
    // The shorter side names the quality, so portrait reads as landscape. The frame rate is
    // appended for 48 and 60 but not for 30 or 47. When a side is missing or zero, the number in
    // the q label is used instead, and a label with no usable positive number, or one too large,
    // gives nothing.
    const Case cases[] = {
        {sample(1920, 1080, 60), "1080p60"},
        {sample(1080, 1920, 60), "1080p60"},  // portrait reads like landscape
        {sample(1080, 1920, 30), "1080p"},
        {sample(1080, 1920, 48), "1080p48"},
        {sample(1280, 720, 47), "720p"},
        {sample(1280, 720), "720p"},
        {label(1280, 0, "hd1080"), "1080p"},  // a zero side falls back to the label
        {label(std::nullopt, 720, "hd1080"), "1080p"},
        {label(std::nullopt, std::nullopt, "tiny"), std::nullopt},
        {label(std::nullopt, std::nullopt, "hd0"), std::nullopt},
        {label(std::nullopt, std::nullopt, "hd99999999999999999999999"), std::nullopt},
        {label(std::nullopt, std::nullopt, "1440p60"), "144060p"},
        {PipStats{}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StreamStatsPlugin::quality(c.stats), c.text)
            << c.stats.q.value_or("") << " " << c.stats.vw.value_or(-1);
    }
}

TEST(StreamStatsPlugin, DroppedText) {
    struct Case {
        double percent;
        const char* text;
    };
    // Under 10 percent one decimal is shown (0.05 gives 0.1%, 9.96 gives 10.0%), but a value that
    // rounds to zero shows as 0%. From 10 percent whole numbers are shown, so 10.5 gives 11%.
    // Negative and NaN values give 0%.
    const Case cases[] = {
        {0.04, "0%"},    {-3, "0%"},  {streamStatsPluginNan, "0%"},   {0, "0%"},      {0.05, "0.1%"}, {3.44, "3.4%"},
        {9.96, "10.0%"}, {10, "10%"}, {10.5, "11%"}, {12.49, "12%"}, {100, "100%"},
    };
    for (const auto& c : cases) EXPECT_EQ(StreamStatsPlugin::dropped(c.percent), c.text) << c.percent;
}

TEST(StreamStatsPlugin, PlainItemsBySize) {
    struct Case {
        SizeClass size;
        bool isLive;
        bool knownStart;
        Ids expected;
    };
    // Tiny keeps only the live dot and the uptime; quality and dropped need regular or full
    // screen. Uptime needs both a live stream and a known start, so an offline tiny shelf is
    // empty.
    const Case cases[] = {
        {SizeClass::regular, true, true, {"stats.live", "stats.uptime", "stats.quality", "stats.dropped"}},
        {SizeClass::fullScreen, true, false, {"stats.live", "stats.quality", "stats.dropped"}},
        {SizeClass::tiny, true, true, {"stats.live", "stats.uptime"}},
        {SizeClass::regular, false, true, {"stats.quality", "stats.dropped"}},
        {SizeClass::tiny, false, true, {}},
    };
    for (const auto& c : cases) {
        auto in = liveInput(c.size);
        in.isLive = c.isLive;
        if (!c.knownStart) in.actualStart = std::nullopt;
        EXPECT_EQ(streamStatsPluginIds(StreamStatsPlugin::items(in)), c.expected) << textOf(c.size) << " live " << c.isLive;
    }
}

TEST(StreamStatsPlugin, PlainItemTexts) {
    // Regular uses short keys (up, q, drop) in key tone before value-toned text; full screen
    // spells them out as quality and dropped.
    const auto regular = StreamStatsPlugin::items(liveInput(SizeClass::regular));
    ASSERT_EQ(regular.size(), 4U);
    EXPECT_EQ(regular[0], (PipShelfItem{"stats.live",
                                        PluginID::stats,
                                        {{"LIVE", Tone::live}},
                                        PipShelfItem::Mark::liveDot(),
                                        ShelfPillEmphasis::normal}));
    EXPECT_EQ(regular[1].runs, (Runs{{"up ", Tone::key}, {"1:02:03", Tone::value}}));
    EXPECT_FALSE(regular[1].mark.has_value());
    EXPECT_EQ(regular[2].runs, (Runs{{"q ", Tone::key}, {"1080p60", Tone::value}}));
    EXPECT_EQ(regular[3].runs, (Runs{{"drop ", Tone::key}, {"3.4%", Tone::value}}));

    const auto full = StreamStatsPlugin::items(liveInput(SizeClass::fullScreen));
    ASSERT_EQ(full.size(), 4U);
    EXPECT_EQ(full[2].text(), "quality 1080p60");
    EXPECT_EQ(full[3].text(), "dropped 3.4%");

    // Tiny shows the live dot as a mark with no text, and the uptime in short form without its
    // key.
    const auto tiny = StreamStatsPlugin::items(liveInput(SizeClass::tiny));
    ASSERT_EQ(tiny.size(), 2U);
    EXPECT_TRUE(tiny[0].runs.empty());  // the dot alone
    EXPECT_EQ(tiny[0].mark, PipShelfItem::Mark::liveDot());
    EXPECT_EQ(tiny[1].runs, (Runs{{"1:02", Tone::value}}));

    // At every size only the live item carries a mark, and every item has normal emphasis.
    for (const auto& items : {regular, full, tiny}) {
        for (const auto& i : items) {
            EXPECT_EQ(i.plugin, PluginID::stats);
            EXPECT_EQ(i.emphasis, ShelfPillEmphasis::normal);
            if (i.id != "stats.live") {
                EXPECT_FALSE(i.mark.has_value()) << i.id;
            }
        }
    }
}

TEST(StreamStatsPlugin, UptimeOfAStartAheadOfTheClock) {
    auto in = liveInput(SizeClass::regular);
    // A start 90 seconds after now is clamped, so the uptime reads 0:00 rather than a negative
    // time.
    in.actualStart = now + 90;
    EXPECT_EQ(StreamStatsPlugin::items(in)[1].text(), "up 0:00");
}

TEST(StreamStatsPlugin, DroppedItemNeedsTheOptionAndAFinitePercentage) {
    struct Case {
        std::optional<double> percent;
        bool shows;
        bool expected;
    };
    // The dropped item needs showsDropped and a finite percentage; zero still counts.
    const Case cases[] = {
        {3.44, true, true}, {std::nullopt, true, false}, {streamStatsPluginInf, true, false},
        {streamStatsPluginNan, true, false}, {3.44, false, false},        {0, true, true},
    };
    for (const auto& c : cases) {
        auto in = liveInput(SizeClass::regular);
        in.droppedPercent = c.percent;
        in.showsDropped = c.shows;
        const auto got = streamStatsPluginIds(StreamStatsPlugin::items(in));
        EXPECT_EQ(std::ranges::count(got, "stats.dropped"), c.expected ? 1 : 0) << c.percent.value_or(-1);
    }
}

// A reading with every field filled: 12 of 3000 frames dropped, 7.25 s buffered, and a codec line
// with a video part and an audio part.
PipStats nerdSample() {
    PipStats s = sample(1920, 1080, 60);
    s.fps = 59.94;
    s.buf = 7.25;
    s.df = 12;
    s.tf = 3000;
    s.cod = "avc1.640028 (137) / mp4a.40.2 (140)";
    return s;
}

TEST(StreamStatsPlugin, NerdItemsBySize) {
    // The order is buffer, codec, resolution, dropped. In regular, 7.25 s shows as 7.2s, the avc1
    // codec as H.264, and dropped as a bare count. The 0.4 passed in appears only in the
    // full-screen dropped text.
    const auto regular = StreamStatsPlugin::nerdItems(nerdSample(), 0.4, SizeClass::regular);
    ASSERT_EQ(streamStatsPluginIds(regular), (Ids{"stats.nerd.buffer", "stats.nerd.codec", "stats.nerd.res", "stats.nerd.dropped"}));
    EXPECT_EQ(regular[0].runs, (Runs{{"buf ", Tone::key}, {"7.2s", Tone::good}}));
    EXPECT_EQ(regular[1].runs, (Runs{{"H.264", Tone::value}}));
    EXPECT_EQ(regular[2].runs, (Runs{{"1920\u00D71080", Tone::value}}));
    EXPECT_EQ(regular[3].runs, (Runs{{"drop ", Tone::key}, {"12", Tone::value}}));

    // Full screen spells out the keys, adds the fps to the resolution line (59.94 gives 59.9fps),
    // and writes dropped as count/total with the percentage to two decimals.
    const auto full = StreamStatsPlugin::nerdItems(nerdSample(), 0.4, SizeClass::fullScreen);
    ASSERT_EQ(full.size(), 4U);
    EXPECT_EQ(full[0].runs.front().text, "buffer ");
    EXPECT_EQ(full[1].runs.front(), (PipShelfItem::Run{"codec ", Tone::key}));
    EXPECT_EQ(full[1].runs.back().text.rfind("H.264", 0), 0U);
    EXPECT_EQ(full[2].text(), "res 1920\u00D71080 \u00B7 59.9fps");
    EXPECT_EQ(full[3].text(), "dropped 12/3000 (0.40%)");

    // Tiny keeps only the buffer and codec items.
    const auto tiny = StreamStatsPlugin::nerdItems(nerdSample(), 0.4, SizeClass::tiny);
    EXPECT_EQ(streamStatsPluginIds(tiny), (Ids{"stats.nerd.buffer", "stats.nerd.codec"}));
    EXPECT_EQ(tiny[0].text(), "buf 7.2s");
}

TEST(StreamStatsPlugin, NerdItemEdges) {
    struct Tier {
        double buffered;
        Tone tone;
    };
    // Buffer tone tiers: 5 s and above is good, 2 up to 5 is thin, and below 2, including negative
    // values, is starved.
    for (const auto& t : {Tier{5, Tone::good}, Tier{4.99, Tone::thin}, Tier{2, Tone::thin}, Tier{1.9, Tone::starved},
                          Tier{-1, Tone::starved}}) {
        PipStats s;
        s.buf = t.buffered;
        const auto got = StreamStatsPlugin::nerdItems(s, std::nullopt, SizeClass::regular);
        ASSERT_EQ(got.size(), 1U) << t.buffered;
        EXPECT_EQ(got[0].runs.back().tone, t.tone) << t.buffered;
    }

    // Every field here is unusable: an infinite buffer, a blank codec, a zero width and a negative
    // dropped count. None of them yields an item at any size.
    PipStats none;
    none.buf = streamStatsPluginInf;
    none.cod = "  ";
    none.vw = 0;
    none.vh = 720;
    none.df = -1;
    for (const auto size : allCases<SizeClass>()) {
        EXPECT_TRUE(StreamStatsPlugin::nerdItems(none, std::nullopt, size).empty()) << textOf(size);
    }

    // A zero dropped count still shows as a count in regular.
    PipStats zero;
    zero.df = 0;
    EXPECT_EQ(StreamStatsPlugin::nerdItems(zero, std::nullopt, SizeClass::regular),
              (std::vector<PipShelfItem>{{"stats.nerd.dropped",
                                          PluginID::stats,
                                          {{"drop ", Tone::key}, {"0", Tone::value}},
                                          std::nullopt,
                                          ShelfPillEmphasis::normal}}));
    // Full screen needs the total as well.
    EXPECT_TRUE(StreamStatsPlugin::nerdItems(zero, std::nullopt, SizeClass::fullScreen).empty());

    // An unnamed codec shows its whole line in full screen and nothing elsewhere.
    PipStats odd;
    odd.cod = "theora";
    EXPECT_TRUE(StreamStatsPlugin::nerdItems(odd, std::nullopt, SizeClass::regular).empty());
    EXPECT_EQ(StreamStatsPlugin::nerdItems(odd, std::nullopt, SizeClass::fullScreen).at(0).text(), "codec theora");
}

TEST(StreamStatsPlugin, Expanding) {
    const auto nerdA = plain("stats.nerd.buffer");
    const auto nerdB = plain("stats.nerd.res");
    const auto chat = plain("chat.ticker", PluginID::chat);
    const auto clock = plain("clock.time", PluginID::clock);
    const auto live = plain("stats.live"), up = plain("stats.uptime"), quality = plain("stats.quality"),
               drop = plain("stats.dropped");
    // A chat item that happens to carry a statistics id stays.
    const auto impostor = plain("stats.quality", PluginID::chat);

    struct Case {
        const char* name;
        std::vector<PipShelfItem> base, nerd, expected;
    };
    // expanded removes the plain quality and dropped items and puts the nerd items where the first
    // of them stood, leaving live, uptime and other plugins in place. With neither of them
    // present, the nerd items go after the last stats item, or to the front when there is none.
    // With no nerd items the base list comes back unchanged.
    const Case cases[] = {
        {"no detail", {live, up, quality, drop, chat}, {}, {live, up, quality, drop, chat}},
        {"full", {live, up, quality, drop, chat, clock}, {nerdA, nerdB}, {live, up, nerdA, nerdB, chat, clock}},
        {"no stats", {chat, clock}, {nerdA}, {nerdA, chat, clock}},
        {"only replaced", {quality, drop, clock}, {nerdA}, {nerdA, clock}},
        {"empty", {}, {nerdA, nerdB}, {nerdA, nerdB}},
        {"interleaved", {live, chat, up, clock}, {nerdA}, {live, chat, up, nerdA, clock}},
        {"other plugin's id", {impostor, live}, {nerdA}, {impostor, live, nerdA}},
    };
    for (const auto& c : cases) EXPECT_EQ(StreamStatsPlugin::expanded(c.base, c.nerd), c.expected) << c.name;
}

}  // namespace
}  // namespace telvane
