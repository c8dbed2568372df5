/*
 * Checks how a change of enabled plugins is applied. diff splits the running contributors into
 * those to stop, keep and create, and gives the new set in listing order. active, changeLine and
 * list turn settings and sets into the id set and the logged text.
 */
#include "TelvaneCore/Plugins/PluginApply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace telvane {
namespace {

TEST(PluginApply, ContributorsCreatedStoppedAndKept) {
    using enum PluginID;
    struct Case {
        std::string name;
        std::vector<PluginID> current;
        std::set<PluginID> before;
        std::set<PluginID> after;
        PluginApply::Diff expected;
    };
    // The Diff fields read as stopped, kept, created, then the full new order. Stopped, created
    // and the new order follow listing order (stats, chat, clock), while kept keeps the current
    // list's order, as the out-of-order case shows.
    const Case cases[] = {
        {"first plugins", {}, {}, {clock, stats}, {{}, {}, {stats, clock}, {stats, clock}}},
        {"clock joins stats", {stats}, {stats}, {stats, clock}, {{}, {stats}, {clock}, {stats, clock}}},
        {"chat lands between",
         {stats, clock},
         {stats, clock},
         {stats, chat, clock},
         {{}, {stats, clock}, {chat}, {stats, chat, clock}}},
        {"an option only", {stats, chat}, {stats, chat}, {stats, chat}, {{}, {stats, chat}, {}, {stats, chat}}},
        {"one goes",
         {stats, chat, clock},
         {stats, chat, clock},
         {stats, clock},
         {{chat}, {stats, clock}, {}, {stats, clock}}},
        {"all off", {stats, chat, clock}, {stats, chat, clock}, {}, {{stats, chat, clock}, {}, {}, {}}},
        {"a list out of order comes back in order",
         {clock, stats},
         {stats, clock},
         {stats, clock},
         {{}, {clock, stats}, {}, {stats, clock}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PluginApply::diff(c.current, c.before, c.after), c.expected);
    }
}

TEST(PluginApply, ActiveSetAndTheLinesLogged) {
    using enum PluginID;
    // active ignores ids that match no plugin, so nonsense is dropped and the set holds stats and
    // clock.
    EXPECT_TRUE(PluginApply::active(PluginSettings{}).empty());
    EXPECT_EQ(PluginApply::active(PluginSettings({"clock", "nonsense", "stats"})), (std::set{stats, clock}));

    // The line names the plugins turned on and off, sorted alphabetically by raw id: off:
    // [chat,clock,stats] is alphabetical, not listing order. Equal sets give no line at all.
    EXPECT_EQ(PluginApply::changeLine({stats}, {stats, clock}), "plugins on: [clock] off: []");
    EXPECT_EQ(PluginApply::changeLine({stats, chat, clock}, {}), "plugins on: [] off: [chat,clock,stats]");
    EXPECT_EQ(PluginApply::changeLine({chat}, {stats}), "plugins on: [stats] off: [chat]");
    EXPECT_FALSE(PluginApply::changeLine({chat}, {chat}).has_value());

    // list joins in the vector's own order with commas and no spaces; an empty list gives an empty
    // string.
    EXPECT_EQ(PluginApply::list({stats, chat, clock}), "stats,chat,clock");
    EXPECT_EQ(PluginApply::list({}), "");
}

}  // namespace
}  // namespace telvane
