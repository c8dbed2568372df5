/*
 * Tests which warning the tray shows and its wording. current takes whether the connection is up,
 * the last playback failure and the state files that could not be read. It returns at most one
 * warning, ranked kept file first, then offline, then a blocked player. Each warning has a short
 * text and a longer help text. A blocked warning carries its own text, so two blocked warnings
 * with different texts differ.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/TrayWarning.h"

using namespace telvane;

TEST(TrayWarning, Current) {
    const std::string blockedText = "YouTube is blocking this VPN \u2014 try another location";
    EXPECT_EQ(TrayWarning::current(false, PlaybackFailure::blocked), TrayWarning::offline());
    EXPECT_EQ(TrayWarning::current(false, std::nullopt), TrayWarning::offline());
    EXPECT_EQ(TrayWarning::current(true, PlaybackFailure::blocked), TrayWarning::blocked(blockedText));
    // When online, every failure except blocked gives no warning.
    for (auto failure : {PlaybackFailure::embedDisabled, PlaybackFailure::unavailable, PlaybackFailure::network,
                         PlaybackFailure::decoder}) {
        EXPECT_EQ(TrayWarning::current(true, failure), std::nullopt);
    }
    EXPECT_EQ(TrayWarning::current(true, std::nullopt), std::nullopt);

    EXPECT_EQ(TrayWarning::offline().text(), "Offline");
    EXPECT_EQ(TrayWarning::offline().help(), "Offline");
    EXPECT_EQ(TrayWarning::blocked("x").text(), "x");
    EXPECT_EQ(TrayWarning::blocked("x").help(),
              "The player could not get through on this connection. A different VPN location usually fixes it.");
    EXPECT_NE(TrayWarning::blocked("x"), TrayWarning::blocked("y"));
    EXPECT_NE(TrayWarning::blocked(""), TrayWarning::offline());
}

// A state file that does not read is named while edits of what it holds are
// refused; it wins over offline and a blocked player, and the roster over the
// groups.
TEST(TrayWarning, AKeptFileWinsAndSaysWhichEditsAreOff) {
    const std::set<std::string> groups{"groups.json"};
    const std::set<std::string> both{"channels.json", "groups.json"};
    EXPECT_EQ(TrayWarning::current(false, PlaybackFailure::blocked, groups), TrayWarning::keptFile("groups.json"));
    // With both files unreadable, channels.json is named before groups.json.
    EXPECT_EQ(TrayWarning::current(true, std::nullopt, both), TrayWarning::keptFile("channels.json"));
    // An empty set of kept files adds no warning.
    EXPECT_EQ(TrayWarning::current(true, std::nullopt, {}), std::nullopt);

    EXPECT_EQ(TrayWarning::keptFile("channels.json").text(),
              "channels.json can\u2019t be read \u2014 channel edits are off");
    EXPECT_EQ(TrayWarning::keptFile("groups.json").text(), "groups.json can\u2019t be read \u2014 group edits are off");
    EXPECT_EQ(TrayWarning::keptFile("channels.json").help(),
              "Telvane left channels.json in its state folder as it was, and kept a copy of it beside it. Nothing is "
              "written over it, so channel edits are refused until the file is mended or removed.");
}
