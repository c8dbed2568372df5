/*
 * Tests RosterIndex. refresh records each entry's key, its id() ("Alpha" becomes "alpha"), and
 * contains looks keys up. entryOf finds a key's position in the roster it is handed, even one
 * edited since the last refresh.
 */
#include "TelvaneCore/Roster/RosterIndex.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace telvane {
namespace {

// Entries carry only a handle, so each key is the handle's own lower-cased form.
std::vector<FollowedChannel> rosterOf(const std::vector<std::string>& handles) {
    std::vector<FollowedChannel> roster;
    for (const auto& handle : handles) roster.emplace_back(handle);
    return roster;
}

TEST(RosterIndexTest, KeysFollowTheRosterThroughEdits) {
    RosterIndex index;
    std::vector<FollowedChannel> roster = rosterOf({"Alpha", "bravo", "charlie"});
    index.refresh(roster);
    EXPECT_EQ(index.key(0), "alpha");
    EXPECT_TRUE(index.contains("bravo"));
    EXPECT_FALSE(index.contains("Alpha"));  // keys, not handles

    // Each edit is looked up without a refresh first: the index notices.
    struct Step {
        const char* edit;
        std::function<void(std::vector<FollowedChannel>&)> apply;
        std::vector<std::pair<std::string, std::optional<std::size_t>>> expected;
    } steps[] = {
        {"append", [](auto& r) { r.emplace_back("delta"); }, {{"delta", 3}, {"alpha", 0}, {"charlie", 2}}},
        {"remove the first",
         [](auto& r) { r.erase(r.begin()); },
         {{"alpha", std::nullopt}, {"bravo", 0}, {"delta", 2}}},
        {"rename in place",
         [](auto& r) { r[1].handle = "echo"; },
         {{"charlie", std::nullopt}, {"echo", 1}, {"delta", 2}}},
        {"swap", [](auto& r) { std::swap(r[0], r[2]); }, {{"delta", 0}, {"bravo", 2}, {"echo", 1}}},
        {"the same key twice: the first entry", [](auto& r) { r.emplace_back("DELTA"); }, {{"delta", 0}}},
        {"empty", [](auto& r) { r.clear(); }, {{"delta", std::nullopt}}},
    };
    // Each step checks entryOf on the edited roster before refreshing, then checks that key(i)
    // matches roster[i].id() after the refresh.
    for (const auto& step : steps) {
        step.apply(roster);
        for (const auto& [key, entry] : step.expected)
            EXPECT_EQ(index.entryOf(roster, key), entry) << step.edit << ": " << key;
        index.refresh(roster);
        for (std::size_t i = 0; i < roster.size(); ++i) EXPECT_EQ(index.key(i), roster[i].id()) << step.edit;
    }
}

}  // namespace
}  // namespace telvane
