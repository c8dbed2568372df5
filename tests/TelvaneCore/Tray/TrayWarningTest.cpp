#include <gtest/gtest.h>

#include "TelvaneCore/Tray/TrayWarning.h"

using namespace telvane;

TEST(TrayWarning, Current) {
    const std::string blockedText = "YouTube is blocking this VPN \u2014 try another location";
    EXPECT_EQ(TrayWarning::current(false, PlaybackFailure::blocked), TrayWarning::offline());
    EXPECT_EQ(TrayWarning::current(false, std::nullopt), TrayWarning::offline());
    EXPECT_EQ(TrayWarning::current(true, PlaybackFailure::blocked), TrayWarning::blocked(blockedText));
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
