/*
 * Tests the SavesPaneText helpers. They cover how retention days are worded, the footers, the
 * browser cookie rows, what a typed downloads folder saves, home-relative folder display, and
 * which parts and status dot show with saving on or off.
 */
#include "TelvaneCore/Settings/SavesPaneText.h"

#include <gtest/gtest.h>

#include "TelvaneCore/Settings/SettingsPaneText.h"

namespace telvane {
namespace {

TEST(SavesPaneText, RetentionText) {
    const struct {
        long days;
        const char* text;
    } cases[] = {{0, "Never"}, {-3, "Never"}, {1, "1 day"}, {2, "2 days"}, {7, "7 days"}, {365, "365 days"}};
    // Zero and negative day counts both read "Never", and only 1 takes the singular "day".
    for (const auto& c : cases) EXPECT_EQ(SavesPaneText::retention(c.days), c.text) << c.days;
}

TEST(SavesPaneText, TheSavedFilesFooterFollowsTheDays) {
    EXPECT_EQ(SavesPaneText::savedFilesFooter(7),
              "Every hour, watched saves go to the Trash 7 days after you ticked them off. Unwatched files are never "
              "touched; pieces of downloads that never finished go after a day.");
    // With 0 days the footer drops the hourly cleanup and says watched saves stay until moved by
    // hand.
    EXPECT_EQ(SavesPaneText::savedFilesFooter(0),
              "Watched saves stay until you move them to the Trash. Unwatched files are never touched; pieces of "
              "downloads that never finished go after a day.");
}

TEST(SavesPaneText, CookieRowsStartWithNone) {
    const std::vector<SavesPaneText::CookieRow> expected = {
        {std::nullopt, "None"},
        {std::string("brave"), "Brave"},
        {std::string("chrome"), "Chrome"},
        {std::string("chromium"), "Chromium"},
        {std::string("firefox"), "Firefox"},
        {std::string("edge"), "Edge"},
    };
    // The first row has no value and stands for not reading cookies from any browser.
    EXPECT_EQ(SavesPaneText::cookieRows(), expected);
}

// Blank means no setting; anything else is kept exactly as typed.
TEST(SavesPaneText, TypedFolder) {
    const struct {
        const char* typed;
        std::optional<std::string> setting;
    } cases[] = {
        {"", std::nullopt},
        {"   ", std::nullopt},
        {" \n\t", std::nullopt},
        {" /home/u/Videos ", std::string(" /home/u/Videos ")},
        {"~/Saves", std::string("~/Saves")},
    };
    // Blank or whitespace-only input saves no setting. Anything else is kept with its spaces.
    for (const auto& c : cases) EXPECT_EQ(SavesPaneText::downloadsPath(c.typed), c.setting) << c.typed;
}

TEST(SavesPaneText, FoldersFromHome) {
    const struct {
        const char* folder;
        const char* home;
        const char* shown;
    } cases[] = {
        {"/home/u/Downloads/Telvane", "/home/u", "~/Downloads/Telvane"},
        {"/home/u/Downloads/Telvane", "/home/u/", "~/Downloads/Telvane"},
        {"/home/u", "/home/u", "~"},
        {"/home/user2/Downloads", "/home/u", "/home/user2/Downloads"},
        {"/srv/Telvane", "/home/u", "/srv/Telvane"},
        {"/srv/Telvane", "/", "/srv/Telvane"},
    };
    // The home prefix becomes "~" only at a path boundary, so /home/user2 is not under /home/u. A
    // trailing slash on the home path is ignored, and a home of "/" leaves the path unchanged.
    for (const auto& c : cases) EXPECT_EQ(SavesPaneText::homeRelative(c.folder, c.home), c.shown) << c.folder;
    // The footer names the default folder in its home-relative form.
    EXPECT_EQ(SavesPaneText::downloadsFooter("/home/u/Downloads/Telvane", "/home/u"),
              "A blank folder means ~/Downloads/Telvane.");
}

// With saving off nothing that starts or prepares a save shows.
TEST(SavesPaneText, PartsAndDot) {
    EXPECT_EQ(SavesPaneText::parts(false), (SavesPaneText::Parts{false, false}));
    EXPECT_EQ(SavesPaneText::parts(true), (SavesPaneText::Parts{true, true}));
    // A good dot shows only while saving is on. With saving off there is none.
    EXPECT_EQ(SavesPaneText::statusDot(true), SettingsPaneText::good);
    EXPECT_EQ(SavesPaneText::statusDot(false), std::nullopt);
}

}  // namespace
}  // namespace telvane
