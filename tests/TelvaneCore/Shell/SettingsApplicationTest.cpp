/*
 * Checks two choices made when settings are applied: whether a change must be pushed into the
 * running parts of the program, and the height of the screen that the tray panel is sized against.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Shell/SettingsApplication.h"

using namespace telvane;

TEST(SettingsApplication, OnlyTextEditsAreNotPushedIntoTheRunningParts) {
    const AppSettings last = AppSettings::defaults();
    AppSettings template1 = last;
    template1.tweetTemplate = "now {name}";
    AppSettings texts = template1;
    texts.historyTweetTemplate = "watched {title}";
    texts.downloadsPath = "/home/u/Videos";
    AppSettings corner = template1;
    corner.toastCorner = ScreenCorner::bottomLeft;

    EXPECT_TRUE(SettingsApplication::needsRuntimeApply(std::nullopt, last));  // nothing applied yet
    EXPECT_TRUE(SettingsApplication::needsRuntimeApply(last, last));          // equal: applied again
    // tweetTemplate, historyTweetTemplate and downloadsPath count as text edits; the corner case
    // carries the template edit too and still needs the apply because of toastCorner.
    EXPECT_FALSE(SettingsApplication::needsRuntimeApply(last, template1));
    EXPECT_FALSE(SettingsApplication::needsRuntimeApply(last, texts));
    EXPECT_TRUE(SettingsApplication::needsRuntimeApply(last, corner));
}

TEST(SettingsApplication, TrayScreenHeight) {
    // Each DisplayInfo is a frame, a visible area and a main flag; the results are visible
    // heights, 1415 with the pointer on the second screen and 875 for the built-in one.
    const std::vector<DisplayInfo> displays{
        {{0, 0, 1440, 900}, {0, 0, 1440, 875}, true},
        {{1440, 0, 2560, 1440}, {1440, 0, 2560, 1415}, false},
    };
    using S = NotificationScreen;
    EXPECT_EQ(SettingsApplication::trayScreenHeight(S::followPointer, displays, {2000, 500}, std::nullopt), 1415);
    EXPECT_EQ(SettingsApplication::trayScreenHeight(S::followPointer, displays, {100, 100}, std::nullopt), 875);
    EXPECT_EQ(SettingsApplication::trayScreenHeight(S::builtIn, displays, {2000, 500}, std::nullopt), 875);
    // With no displays, the given fallback rectangle's height is used, and without one the default
    // of 900.
    EXPECT_EQ(SettingsApplication::trayScreenHeight(S::largest, {}, {0, 0}, Rect{0, 0, 1280, 760}), 760);
    EXPECT_EQ(SettingsApplication::trayScreenHeight(S::largest, {}, {0, 0}, std::nullopt), 900);
}
