/*
 * Covers plugin identities and their option tables, and PluginSettings: the enabled id list, the
 * flat option map keyed plugin.key, lookup with validation and defaults, and the JSON stored form.
 * Settings keep raw strings, so unknown ids and values survive. Validation happens on read in
 * option, which falls back to the option's default when the stored value is not one of its
 * choices. decode wraps decodeJSON and fails the test on a rejected document.
 */
#include "TelvaneCore/Plugins/PluginSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TelvaneCore/Plugins/ClockPlugin.h"
#include "TelvaneCore/Plugins/PluginIDInfo.h"

namespace telvane {
namespace {

using Ids = std::vector<std::string>;
using Stored = std::map<std::string, std::string>;

// Records a failure when decodeJSON rejects the document but still returns default settings, so
// the case can go on comparing fields.
PluginSettings decode(const char* json) {
    auto s = decodeJSON<PluginSettings>(Json::parse(json));
    EXPECT_TRUE(s.has_value()) << json;
    return s.value_or(PluginSettings{});
}

// Listing order is stats, chat, clock. Raw ids are exact and lowercase, so a change of case,
// padding, an empty string or an option name does not parse.
TEST(PluginID, IdentitiesInListingOrder) {
    const auto all = allCases<PluginID>();
    ASSERT_EQ(all.size(), 3U);
    EXPECT_EQ(all[0], PluginID::stats);
    EXPECT_EQ(all[1], PluginID::chat);
    EXPECT_EQ(all[2], PluginID::clock);

    struct Case {
        PluginID id;
        std::string_view raw, name, symbol, blurb;
    };
    const Case cases[] = {
        {PluginID::stats, "stats", "Stream stats", "chart.bar.xaxis",
         "How long it's been live, quality and dropped frames."},
        {PluginID::chat, "chat", "Chat column & ticker", "text.bubble",
         "Chat beside the video in full screen, the newest message under a small PiP."},
        {PluginID::clock, "clock", "Clock & sleep timer", "clock",
         "The time, and a countdown that fades the PiP out and closes it."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textOf(c.id), c.raw);
        EXPECT_EQ(enumFromText<PluginID>(c.raw), c.id);
        EXPECT_EQ(pluginName(c.id), c.name);
        EXPECT_EQ(pluginSymbol(c.id), c.symbol);
        EXPECT_EQ(pluginBlurb(c.id), c.blurb);
    }
    for (const char* raw : {"Clock", "STATS", "", " chat", "ticker"}) {
        EXPECT_FALSE(enumFromText<PluginID>(raw).has_value()) << raw;
    }
}

TEST(PluginID, OptionsOfEachPlugin) {
    using Choices = std::vector<PluginOption::Choice>;
    // Each choice pairs a stored value with a display label, and the last field of an option is
    // its default, which is one of its choices in every table here.
    const Choices shownHidden{{"on", "Shown"}, {"off", "Hidden"}};
    const Choices onOff{{"on", "On"}, {"off", "Off"}};
    EXPECT_EQ(pluginOptions(PluginID::stats),
              (std::vector<PluginOption>{{"dropped", "Dropped frames", shownHidden, "on"}}));
    EXPECT_EQ(pluginOptions(PluginID::chat),
              (std::vector<PluginOption>{{"ticker", "Ticker under PiP", onOff, "on"},
                                         {"column", "Chat column in full screen", onOff, "on"}}));
    EXPECT_EQ(pluginOptions(PluginID::clock),
              (std::vector<PluginOption>{
                  {"format", "Clock", {{"system", "System"}, {"12h", "12-hour"}, {"24h", "24-hour"}}, "system"},
                  {"date", "Date in full screen", shownHidden, "on"},
                  {"length",
                   "Default sleep length",
                   {{"15", "15 min"}, {"30", "30 min"}, {"45", "45 min"}, {"60", "60 min"}, {"90", "90 min"}},
                   "45"},
              }));
    // Comparing addresses shows that the clock's table is the very object ClockPlugin::options
    // returns.
    EXPECT_EQ(&pluginOptions(PluginID::clock), &ClockPlugin::options());
    EXPECT_EQ(StatsOption::dropped, "dropped");
    EXPECT_EQ(ChatOption::ticker, "ticker");
    EXPECT_EQ(ChatOption::column, "column");
}

TEST(PluginSettings, EnabledListIsNormalisedOnConstruction) {
    struct Case {
        Ids given, kept;
    };
    // Construction drops empty strings and duplicates and sorts by byte order, so uppercase Clock
    // sorts before clock and zeta. Unknown ids are kept.
    const Case cases[] = {
        {{}, {}},
        {{"stats", "clock", "stats", ""}, {"clock", "stats"}},
        {{"stats", "chat"}, {"chat", "stats"}},
        {{"", ""}, {}},
        {{"zeta", "clock", "Clock"}, {"Clock", "clock", "zeta"}},
    };
    for (const auto& c : cases) EXPECT_EQ(PluginSettings(c.given).enabledIDs, c.kept);
    // Equality compares the normalised list, so input order does not matter, but option values do.
    EXPECT_EQ(PluginSettings({"stats", "chat"}, {{"a", "b"}}), PluginSettings({"chat", "stats"}, {{"a", "b"}}));
    EXPECT_NE(PluginSettings({"chat"}, {{"a", "b"}}), PluginSettings({"chat"}, {{"a", "c"}}));
    EXPECT_EQ(PluginSettings::defaultSettings(), PluginSettings{});
    EXPECT_TRUE(PluginSettings::defaultSettings().enabledIDs.empty());
    EXPECT_TRUE(PluginSettings::defaultSettings().options.empty());
}

TEST(PluginSettings, TurningPluginsOnAndOff) {
    // setEnabled is idempotent: enabling twice adds one entry, disabling an absent id changes
    // nothing, and the list stays sorted.
    PluginSettings s({"stats"});
    s.setEnabled(PluginID::chat, true);
    s.setEnabled(PluginID::chat, true);
    EXPECT_EQ(s.enabledIDs, (Ids{"chat", "stats"}));
    s.setEnabled(PluginID::clock, false);
    EXPECT_EQ(s.enabledIDs, (Ids{"chat", "stats"}));
    s.setEnabled(PluginID::clock, true);
    EXPECT_EQ(s.enabledIDs, (Ids{"chat", "clock", "stats"}));
    s.setEnabled(PluginID::stats, false);
    EXPECT_EQ(s.enabledIDs, (Ids{"chat", "clock"}));
    EXPECT_TRUE(s.isEnabled(PluginID::chat));
    EXPECT_TRUE(s.isEnabled(PluginID::clock));
    EXPECT_FALSE(s.isEnabled(PluginID::stats));

    // Unknown or differently cased ids are kept but turn nothing on.
    const PluginSettings odd({"Clock", "statistics"});
    for (const auto id : allCases<PluginID>()) EXPECT_FALSE(odd.isEnabled(id));
}

TEST(PluginSettings, OptionLookup) {
    struct Case {
        Stored stored;
        PluginID id;
        std::string_view key;
        std::string expected;
    };
    // Lookup reads the key prefixed with the plugin's raw id and checks it against that plugin's
    // choices. 20 is not a length choice and 24H differs in case, so both give the default. A key
    // the plugin lacks, or an empty key, gives an empty string.
    const Case cases[] = {
        {{}, PluginID::clock, "length", "45"},
        {{}, PluginID::clock, "format", "system"},
        {{}, PluginID::stats, "dropped", "on"},
        {{}, PluginID::chat, "column", "on"},
        {{{"clock.length", "20"}}, PluginID::clock, "length", "45"},
        {{{"clock.length", "90"}}, PluginID::clock, "length", "90"},
        {{{"clock.format", "24h"}}, PluginID::clock, "format", "24h"},
        {{{"clock.format", "24H"}}, PluginID::clock, "format", "system"},
        {{{"stats.dropped", "off"}}, PluginID::stats, "dropped", "off"},
        {{{"chat.dropped", "off"}}, PluginID::stats, "dropped", "on"},  // another plugin's key
        {{{"chat.ticker", "off"}}, PluginID::chat, "ticker", "off"},
        {{{"chat.ticker", "off"}}, PluginID::chat, "column", "on"},
        {{{"stats.format", "24h"}}, PluginID::stats, "format", ""},  // a key the plugin lacks
        {{}, PluginID::clock, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PluginSettings({}, c.stored).option(c.id, c.key), c.expected) << textOf(c.id) << "." << c.key;
    }
}

TEST(PluginSettings, SetOptionStoresUncheckedAndReplaces) {
    PluginSettings s;
    // setOption stores the value unchecked under clock.length, yet option still reports 45,
    // because validation happens only on read.
    s.setOption(PluginID::clock, ClockPlugin::Option::length, "20");
    EXPECT_EQ(s.options, (Stored{{"clock.length", "20"}}));
    EXPECT_EQ(s.option(PluginID::clock, "length"), "45");  // outdated value stays stored
    s.setOption(PluginID::clock, ClockPlugin::Option::length, "60");
    // Keys unknown to the plugin are stored too, and a second write to the same key replaces the
    // first.
    s.setOption(PluginID::stats, "unknown", "x");
    EXPECT_EQ(s.options, (Stored{{"clock.length", "60"}, {"stats.unknown", "x"}}));
    EXPECT_EQ(s.option(PluginID::clock, "length"), "60");
}

TEST(PluginSettings, Decoding) {
    struct Case {
        const char* json;
        Ids enabled;
        Stored options;
    };
    // Decoding is lenient member by member. A null or wrongly typed enabled or options decodes as
    // empty, one non-string in enabled drops the whole list, and unknown top-level members are
    // ignored. Inside options, each entry whose value is not a string is dropped on its own while
    // the rest stay.
    const Case cases[] = {
        {"{}", {}, {}},
        {R"({"enabled":null,"options":null})", {}, {}},
        {R"({"enabled":["stats","clock","stats",""]})", {"clock", "stats"}, {}},
        {R"({"enabled":"stats"})", {}, {}},
        {R"({"enabled":["stats",1]})", {}, {}},
        {R"({"enabled":["mystery"],"extra":true})", {"mystery"}, {}},
        {R"({"options":{"clock.length":"60","clock.format":"24h"}})",
         {},
         {{"clock.length", "60"}, {"clock.format", "24h"}}},
        {R"({"options":["clock.length"]})", {}, {}},
        {R"({"options":"x","enabled":["chat"]})", {"chat"}, {}},
        // A stray member costs only itself.
        {R"({"enabled":["chat"],"options":{"clock.length":60,"clock.format":"24h","chat.ticker":null}})",
         {"chat"},
         {{"clock.format", "24h"}}},
        {R"({"options":{"a":{"b":"c"},"x.y":"","z":false}})", {}, {{"x.y", ""}}},
    };
    for (const auto& c : cases) {
        const auto s = decode(c.json);
        EXPECT_EQ(s.enabledIDs, c.enabled) << c.json;
        EXPECT_EQ(s.options, c.options) << c.json;
    }
    // Only a JSON object decodes; an array, null, a string or a number gives no settings.
    for (const char* json : {"[]", "null", "\"stats\"", "1"}) {
        EXPECT_FALSE(decodeJSON<PluginSettings>(Json::parse(json)).has_value()) << json;
    }
}

TEST(PluginSettings, StoredForm) {
    // Default settings still write both members, as an empty array and an empty object.
    EXPECT_EQ(dumpCompact(encodeJSON(PluginSettings::defaultSettings())), R"({"enabled":[],"options":{}})");

    PluginSettings s({"stats", "mystery", "clock"}, {{"zz.k", "1"}, {"clock.length", "20"}, {"chat.ticker", "off"}});
    const Json j = encodeJSON(s);
    // Enabled is written sorted and options ordered by key, matching the normalised in-memory
    // form.
    EXPECT_EQ(
        dumpCompact(j),
        R"({"enabled":["clock","mystery","stats"],"options":{"chat.ticker":"off","clock.length":"20","zz.k":"1"}})");
    // Ids and values nobody knows survive a load and save unchanged.
    EXPECT_EQ(decodeJSON<PluginSettings>(j), s);
    // Encoding, dumping, decoding the text and encoding again reaches the same text, so saving
    // after a load changes nothing.
    EXPECT_EQ(dumpCompact(encodeJSON(decode(dumpCompact(j).c_str()))), dumpCompact(j));
}

}  // namespace
}  // namespace telvane
