/*
 * Checks the clock plugin's pure helpers: the constants and format names, the stored default sleep
 * length, a locale's hour cycle, the time and date text, the countdown minutes and labels, the
 * ring fraction, and the shelf items built from an Input. Each test builds an Input with input()
 * at one fixed evening instant, changes only the fields under test, and compares the static
 * functions' output with literal expectations. In the items tests, sizeClass, showsDate,
 * sleepRemaining and fading decide which of clock.date, clock.time and clock.sleep appear, and in
 * what order.
 */
#include "TelvaneCore/Plugins/ClockPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace telvane {
namespace {

using ClockPlugin::Format;
using PipShelf::SizeClass;
using Tone = PipShelfItem::Tone;
using Mark = PipShelfItem::Mark;

// The countdown and ring tests pass in NaN and infinity. They expect both to collapse to zero
// minutes or to a clamped fraction, not to spread through the result.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Tuesday 2024-12-10 21:05:00 UTC.
const Date evening = Date::fromUnix(1733864700);

// Defaults to en_US and UTC with no sleep timer running; tests override single fields by name
// after building it.
ClockPlugin::Input input(SizeClass size, Format format = Format::system, bool system24 = false) {
    return {evening, size, format, system24, true, std::nullopt, std::nullopt, false, "en_US", "UTC"};
}

TEST(ClockPlugin, Constants) {
    // The default must be one of the five offered lengths, because DefaultLength falls back to 45
    // whenever a stored value is rejected.
    EXPECT_EQ(ClockPlugin::sleepMinutes, (std::array<int, 5>{15, 30, 45, 60, 90}));
    EXPECT_EQ(ClockPlugin::defaultSleepMinutes, 45);
    EXPECT_EQ(ClockPlugin::fadeSeconds, 5.0);
    EXPECT_EQ(ClockPlugin::fadingLabel, "Fading\xE2\x80\xA6");
    // Each format round-trips between its enum value and its stored text. Parsing is exact, so a
    // differently cased or spelled name gives no value.
    for (const auto& [format, raw] : {std::pair{Format::system, "system"}, std::pair{Format::twelveHour, "12h"},
                                      std::pair{Format::twentyFourHour, "24h"}}) {
        EXPECT_EQ(textOf(format), raw);
        EXPECT_EQ(enumFromText<Format>(raw), format);
    }
    EXPECT_FALSE(enumFromText<Format>("12H").has_value());
    EXPECT_FALSE(enumFromText<Format>("twelveHour").has_value());
}

TEST(ClockPlugin, DefaultLength) {
    struct Case {
        std::optional<std::string> stored;
        int minutes;
    };
    // Only a stored string equal to one of sleepMinutes is accepted. 20 is not on the list, and
    // empty, signed or spelled-out text does not match, so all of these fall back to 45.
    const Case cases[] = {
        {std::nullopt, 45}, {"90", 90}, {"15", 15}, {"20", 45}, {"", 45}, {"+90", 45}, {"ninety", 45},
    };
    for (const auto& c : cases) {
        PluginSettings s;
        if (c.stored) s.setOption(PluginID::clock, ClockPlugin::Option::length, *c.stored);
        EXPECT_EQ(ClockPlugin::defaultLength(s), c.minutes) << c.stored.value_or("(none)");
    }
    // Default settings store no length option, so they reach the same 45 fallback as the nullopt
    // case.
    EXPECT_EQ(ClockPlugin::defaultLength(PluginSettings::defaultSettings()), 45);
}

TEST(ClockPlugin, HourCycleOfALocale) {
    struct Case {
        const char* locale;
        bool uses24;
    };
    // The region alone picks the cycle (en_US 12-hour, en_GB 24-hour), and an @hours= keyword
    // overrides it: h23 and h24 count as 24-hour, h11 as 12-hour.
    const Case cases[] = {
        {"en_US", false},           {"en_GB", true},           {"de_DE", true}, {"ja_JP", true},
        {"ko_KR", false},           {"en_US@hours=h24", true},  // "kk": hours 1 to 24
        {"ja_JP@hours=h11", false},                             // "K": hours 0 to 11
        {"en_US@hours=h23", true},
    };
    for (const auto& c : cases) EXPECT_EQ(ClockPlugin::uses24Hour(c.locale), c.uses24) << c.locale;
}

TEST(ClockPlugin, TimeText) {
    struct Case {
        SizeClass size;
        Format format;
        bool system24;
        const char* locale;
        const char* zone;
        const char* text;
    };
    // Format::system follows system24, while an explicit format ignores it, and the tiny size
    // drops the AM/PM marker. The zone shifts the hour: 21:05 UTC is 02:35 the next day in Kolkata
    // (UTC+5:30) and 16:05 in New York, which is five hours behind at this instant.
    const Case cases[] = {
        {SizeClass::regular, Format::system, true, "en_US", "UTC", "21:05"},
        {SizeClass::tiny, Format::system, true, "en_US", "UTC", "21:05"},
        {SizeClass::regular, Format::system, false, "en_US", "UTC", "9:05 PM"},  // ordinary space
        {SizeClass::fullScreen, Format::twelveHour, true, "en_US", "UTC", "9:05 PM"},
        {SizeClass::tiny, Format::twelveHour, true, "en_US", "UTC", "9:05"},
        {SizeClass::regular, Format::twelveHour, false, "en_GB", "UTC", "9:05 pm"},
        {SizeClass::regular, Format::twentyFourHour, false, "en_US", "UTC", "21:05"},
        {SizeClass::regular, Format::twentyFourHour, false, "en_US", "Asia/Kolkata", "02:35"},
        {SizeClass::fullScreen, Format::twentyFourHour, false, "en_US", "America/New_York", "16:05"},
    };
    for (const auto& c : cases) {
        auto in = input(c.size, c.format, c.system24);
        in.locale = c.locale;
        in.timeZone = c.zone;
        EXPECT_EQ(ClockPlugin::time(in), c.text) << c.locale << " " << c.zone << " " << textOf(c.size);
    }
    // Ten hours after 21:05 wraps past midnight to 07:05. The 24-hour format keeps the leading
    // zero, unlike the 12-hour 9:05.
    auto morning = input(SizeClass::regular, Format::twentyFourHour);
    morning.now = evening + 10 * 3600;  // 07:05 the next day
    EXPECT_EQ(ClockPlugin::time(morning), "07:05");
}

TEST(ClockPlugin, DateText) {
    struct Case {
        const char* locale;
        const char* zone;
        const char* text;
    };
    // The date follows the zone as well: 02:35 in Kolkata already falls on the next day, so both
    // the weekday and the day number advance.
    const Case cases[] = {
        {"en_US", "UTC", "Tue Dec 10"},  // "Tue, Dec 10" without its comma
        {"en_GB", "UTC", "Tue 10 Dec"},
        {"en_US", "Asia/Kolkata", "Wed Dec 11"},
    };
    for (const auto& c : cases) {
        const auto text = ClockPlugin::date(evening, c.locale, c.zone);
        EXPECT_EQ(text, c.text) << c.locale;
        // Every locale is checked for commas, not only en_US, so stripping them must apply to
        // whatever pattern the locale supplies.
        EXPECT_EQ(text.find(','), std::string::npos);
    }
}

TEST(ClockPlugin, Countdown) {
    struct Minutes {
        double seconds;
        int minutes;
    };
    // Minutes round up, so a partial minute still counts: 61 s gives 2, 0.5 s gives 1 and 2699.9 s
    // gives 45. Zero, negative, infinite and NaN seconds all give 0.
    const Minutes minutes[] = {{60, 1},  {61, 2},  {0.5, 1},   {0, 0},      {-5, 0},
                               {inf, 0}, {nan, 0}, {2700, 45}, {2699.9, 45}};
    for (const auto& c : minutes) EXPECT_EQ(ClockPlugin::minutesLeft(c.seconds), c.minutes) << c.seconds;

    struct Label {
        double seconds;
        SizeClass size;
        const char* text;
    };
    // Only full screen adds the sleep in prefix, and regular shows the bare minutes. Tiny shows no
    // text at any remaining time, so the ring alone carries the countdown there.
    const Label labels[] = {
        {0, SizeClass::regular, "0 min"},  {61, SizeClass::fullScreen, "sleep in 2 min"},
        {61, SizeClass::regular, "2 min"}, {2700, SizeClass::tiny, ""},
        {0, SizeClass::tiny, ""},
    };
    for (const auto& c : labels) EXPECT_EQ(ClockPlugin::sleepLabel(c.seconds, c.size), c.text) << c.seconds;
}

TEST(ClockPlugin, RingFraction) {
    struct Case {
        double remaining;
        std::optional<double> total;
        double fraction;
    };
    // The fraction is remaining over total, clamped to 0 through 1: 900 of 2700 gives one third,
    // and 3000 of 2700 clamps to 1. With no total, or a zero, negative, infinite or NaN one, a
    // positive finite remaining gives a full ring. A non-positive or non-finite remaining gives 0.
    const Case cases[] = {
        {900, 2700, 1.0 / 3}, {2700, 2700, 1},
        {0, 2700, 0},         {-10, 2700, 0},
        {3000, 2700, 1},      {5, std::nullopt, 1},
        {0, std::nullopt, 0}, {5, 0, 1},
        {5, -3, 1},           {5, inf, 1},
        {5, nan, 1},          {nan, 2700, 0},
        {inf, 2700, 0},       {-inf, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ClockPlugin::ringFraction(c.remaining, c.total), c.fraction)
            << c.remaining << " of " << c.total.value_or(-1);
    }
}

// Reduces items to their ids, so presence and order can be compared without the runs and marks.
std::vector<std::string> ids(const std::vector<PipShelfItem>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.id);
    return out;
}

TEST(ClockPlugin, ItemsBySizeAndTimer) {
    using Ids = std::vector<std::string>;
    struct Case {
        SizeClass size;
        bool showsDate;
        std::optional<double> remaining;
        bool fading;
        Ids expected;
    };
    // The date item appears only in full screen with showsDate on, and it always comes before the
    // time. A sleep item follows when a countdown runs, or when fading has begun even with no
    // remaining time.
    const Case cases[] = {
        {SizeClass::fullScreen, true, std::nullopt, false, {"clock.date", "clock.time"}},
        {SizeClass::fullScreen, false, std::nullopt, false, {"clock.time"}},
        {SizeClass::regular, true, std::nullopt, false, {"clock.time"}},
        {SizeClass::tiny, true, 600, false, {"clock.time", "clock.sleep"}},
        {SizeClass::fullScreen, true, 600, false, {"clock.date", "clock.time", "clock.sleep"}},
        {SizeClass::regular, false, std::nullopt, true, {"clock.time", "clock.sleep"}},
    };
    for (const auto& c : cases) {
        auto in = input(c.size);
        in.showsDate = c.showsDate;
        in.sleepRemaining = c.remaining;
        // The total is fixed at 2700 so that the ring fraction is defined whenever a remaining
        // time is set.
        in.sleepTotal = 2700;
        in.fading = c.fading;
        const auto items = ClockPlugin::items(in);
        EXPECT_EQ(ids(items), c.expected) << textOf(c.size);
        for (const auto& i : items) EXPECT_EQ(i.plugin, PluginID::clock);
    }
}

TEST(ClockPlugin, ItemContents) {
    auto in = input(SizeClass::fullScreen);
    in.sleepRemaining = 900;
    in.sleepTotal = 2700;
    // At 900 of 2700 seconds the full-screen sleep pill reads sleep in 15 min with a one-third
    // ring. The date and time items carry different tones, key and value.
    const auto full = ClockPlugin::items(in);
    ASSERT_EQ(full.size(), 3U);
    EXPECT_EQ(
        full[0],
        (PipShelfItem{
            "clock.date", PluginID::clock, {{"Tue Dec 10", Tone::key}}, std::nullopt, ShelfPillEmphasis::normal}));
    EXPECT_EQ(full[1],
              (PipShelfItem{
                  "clock.time", PluginID::clock, {{"9:05 PM", Tone::value}}, std::nullopt, ShelfPillEmphasis::normal}));
    EXPECT_EQ(full[2].runs, (std::vector<PipShelfItem::Run>{{"sleep in 15 min", Tone::accent}}));
    ASSERT_TRUE(full[2].mark);
    EXPECT_EQ(full[2].mark->kind, Mark::Kind::ring);
    EXPECT_DOUBLE_EQ(full[2].mark->fraction, 1.0 / 3);
    EXPECT_EQ(full[2].emphasis, ShelfPillEmphasis::normal);

    // The same input at tiny size drops the date, the AM/PM marker and the countdown text, but
    // keeps the ring mark.
    in.sizeClass = SizeClass::tiny;
    const auto tiny = ClockPlugin::items(in);
    ASSERT_EQ(tiny.size(), 2U);
    EXPECT_EQ(tiny[0].text(), "9:05");
    EXPECT_TRUE(tiny[1].runs.empty());  // the bare ring
    EXPECT_TRUE(tiny[1].mark.has_value());

    // Fading wins over the remaining time, at every size.
    for (const auto size : allCases<SizeClass>()) {
        // Clearing sleepRemaining shows that the fading item needs no countdown. Its ring is empty
        // and its emphasis switches from normal to fading.
        in.sizeClass = size;
        in.fading = true;
        in.sleepRemaining = std::nullopt;
        const auto fading = ClockPlugin::items(in).back();
        EXPECT_EQ(fading, (PipShelfItem{"clock.sleep",
                                        PluginID::clock,
                                        {{"Fading\xE2\x80\xA6", Tone::accent}},
                                        Mark::ring(0),
                                        ShelfPillEmphasis::fading}))
            << textOf(size);
    }
}

}  // namespace
}  // namespace telvane
