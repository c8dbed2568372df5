/*
 * Tests SetupChecklist, the rules that turn a SetupInputs snapshot into a light, a reason and a
 * fix for each setup row. The same rules decide readiness, which browser cookie paths to check and
 * what happens at launch. Most tests are tables of inputs and expected results. A default
 * SetupInputs serves as the state with nothing set up.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Onboarding/SetupChecklist.h"

using namespace telvane;
using Auth = SetupNotificationAuthorization;
using Kind = SetupFix::Kind;

namespace {

// The least that counts as ready: notifications authorized and one followed channel, with every
// other field left at its default.
SetupInputs ready() {
    SetupInputs in;
    in.notifications = Auth::authorized;
    in.channelCount = 1;
    return in;
}

}  // namespace

// rows() lists four rows in display order. The saves row is not listed but still answers row(),
// status and fix, and it is the fifth SetupRowID case.
TEST(SetupChecklist, ListsFourRowsButStillAnswersForSaves) {
    std::vector<SetupRowID> listed;
    for (const auto& row : SetupChecklist::rows()) listed.push_back(row.id);
    EXPECT_EQ(listed,
              (std::vector{SetupRowID::notifications, SetupRowID::youtube, SetupRowID::channels, SetupRowID::login}));
    EXPECT_EQ(SetupChecklist::row(SetupRowID::saves).title, "Saves");
    SetupInputs in = ready();
    EXPECT_EQ(SetupChecklist::status(SetupRowID::saves, in).light, SetupLight::red);
    EXPECT_EQ(SetupChecklist::fix(SetupRowID::saves, in), SetupFix::openURL(SetupChecklist::ytDlpInstallURL));
    EXPECT_EQ(allCases<SetupRowID>().size(), 5u);
}

TEST(SetupChecklist, LightsReasonsAndFixesOfEachRow) {
    struct Case {
        const char* name;
        SetupRowID row;
        SetupInputs inputs;
        SetupStatus status;
        SetupFix fix;
    };
    // Starts from default inputs and applies one lambda, so each case states only the fields it
    // changes.
    auto with = [](auto change) {
        SetupInputs in;
        change(in);
        return in;
    };
    // Notifications are green when authorized or provisional, amber with a request when not yet
    // asked, and red with a settings pane when denied. Saves checks yt-dlp before anything about
    // browsers. A count of channels at or below zero is red and offers no fix.
    const Case cases[] = {
        {"notifications authorized",
         SetupRowID::notifications,
         with([](SetupInputs& i) { i.notifications = Auth::authorized; }),
         {SetupLight::green, ""},
         SetupFix::of(Kind::none)},
        {"notifications provisional",
         SetupRowID::notifications,
         with([](SetupInputs& i) { i.notifications = Auth::provisional; }),
         {SetupLight::green, ""},
         SetupFix::of(Kind::none)},
        {"notifications not asked",
         SetupRowID::notifications,
         SetupInputs{},
         {SetupLight::amber, "Not allowed yet. Nothing is asked until you press Allow."},
         SetupFix::of(Kind::requestNotifications)},
        {"notifications denied",
         SetupRowID::notifications,
         with([](SetupInputs& i) { i.notifications = Auth::denied; }),
         {SetupLight::red, "Turned off for Telvane in the desktop's notification settings."},
         SetupFix::openPane(SetupChecklist::notificationsPaneURL)},
        {"signed in",
         SetupRowID::youtube,
         with([](SetupInputs& i) { i.signedIn = true; }),
         {SetupLight::green, ""},
         SetupFix::of(Kind::none)},
        {"signed out",
         SetupRowID::youtube,
         SetupInputs{},
         {SetupLight::optional, "Optional: sign in for members-only streams and steadier checks."},
         SetupFix::of(Kind::signIn)},
        {"no yt-dlp, whatever the browser",
         SetupRowID::saves,
         with([](SetupInputs& i) {
             // With yt-dlp missing, a chosen browser and readable cookies still leave the row red.
             i.cookieBrowser = "firefox";
             i.cookieReadable = true;
         }),
         {SetupLight::red, "yt-dlp is not on this computer."},
         SetupFix::openURL(SetupChecklist::ytDlpInstallURL)},
        {"no browser",
         SetupRowID::saves,
         with([](SetupInputs& i) { i.ytDlpFound = true; }),
         {SetupLight::amber, "No browser chosen for cookies \u2014 saves hit YouTube's bot wall."},
         SetupFix::of(Kind::chooseBrowser)},
        {"blank browser counts as none",
         SetupRowID::saves,
         with([](SetupInputs& i) {
             i.ytDlpFound = true;
             // A browser name of only whitespace counts as no browser.
             i.cookieBrowser = "   ";
             i.cookieReadable = true;
         }),
         {SetupLight::amber, "No browser chosen for cookies \u2014 saves hit YouTube's bot wall."},
         SetupFix::of(Kind::chooseBrowser)},
        {"cookies readable",
         SetupRowID::saves,
         with([](SetupInputs& i) {
             i.ytDlpFound = true;
             i.cookieBrowser = "brave";
             i.cookieReadable = true;
         }),
         {SetupLight::green, ""},
         SetupFix::of(Kind::none)},
        {"cookies blocked, name trimmed",
         SetupRowID::saves,
         with([](SetupInputs& i) {
             i.ytDlpFound = true;
             // cookieReadable stays false. The name is trimmed before it is put into the reason
             // text.
             i.cookieBrowser = " Chrome ";
         }),
         {SetupLight::amber, "This computer is blocking Telvane from reading Chrome's cookies."},
         SetupFix::openPane(SetupChecklist::filesAndFoldersPaneURL)},
        {"no channels",
         SetupRowID::channels,
         SetupInputs{},
         {SetupLight::red, "No channels followed yet."},
         SetupFix::of(Kind::none)},
        {"negative count",
         SetupRowID::channels,
         with([](SetupInputs& i) { i.channelCount = -1; }),
         {SetupLight::red, "No channels followed yet."},
         SetupFix::of(Kind::none)},
        {"one channel",
         SetupRowID::channels,
         with([](SetupInputs& i) { i.channelCount = 1; }),
         {SetupLight::green, ""},
         SetupFix::of(Kind::none)},
        {"login item on",
         SetupRowID::login,
         with([](SetupInputs& i) { i.loginItemEnabled = true; }),
         {SetupLight::green, ""},
         SetupFix::of(Kind::none)},
        {"login item off",
         SetupRowID::login,
         SetupInputs{},
         {SetupLight::amber, "Telvane will not start when you log in."},
         SetupFix::of(Kind::registerLogin)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SetupChecklist::status(c.row, c.inputs), c.status) << c.name;
        EXPECT_EQ(SetupChecklist::fix(c.row, c.inputs), c.fix) << c.name;
    }
}

// Fixes compare kind and URL together. Same kind with different URLs, or same URL with different
// kinds, are unequal.
TEST(SetupChecklist, FixesWithURLsDifferByURL) {
    EXPECT_NE(SetupFix::openPane(SetupChecklist::notificationsPaneURL),
              SetupFix::openPane(SetupChecklist::filesAndFoldersPaneURL));
    EXPECT_NE(SetupFix::openPane(SetupChecklist::ytDlpInstallURL), SetupFix::openURL(SetupChecklist::ytDlpInstallURL));
}

// Provisional notifications plus one channel is ready even with the other rows unfinished.
// Notifications that are not determined or denied, or zero channels, are not ready. blocks is true
// for saves and false for youtube and login.
TEST(SetupChecklist, ReadyNeedsNotificationsAndAChannelOnly) {
    SetupInputs provisional = ready();
    provisional.notifications = Auth::provisional;
    EXPECT_TRUE(SetupChecklist::isReady(provisional));  // signed out, no login item, no yt-dlp

    for (auto auth : {Auth::notDetermined, Auth::denied}) {
        SetupInputs in = ready();
        in.notifications = auth;
        EXPECT_FALSE(SetupChecklist::isReady(in)) << textOf(auth);
    }
    SetupInputs empty = ready();
    empty.channelCount = 0;
    EXPECT_FALSE(SetupChecklist::isReady(empty));

    EXPECT_TRUE(SetupChecklist::blocks(SetupRowID::saves));
    EXPECT_FALSE(SetupChecklist::blocks(SetupRowID::youtube));
    EXPECT_FALSE(SetupChecklist::blocks(SetupRowID::login));
}

// The API key link is offered only while hasKey is false.
TEST(SetupChecklist, APIKeyLinkOnlyWithoutAKey) {
    SetupInputs in;
    EXPECT_TRUE(SetupChecklist::offersAPIKeyLink(in));
    in.hasKey = true;
    EXPECT_FALSE(SetupChecklist::offersAPIKeyLink(in));
}

// cookiePaths trims and lowercases the browser name and joins that browser's known locations under
// the given home. Chromium and Firefox also get a snap location. Unknown, missing or blank names
// give no paths.
TEST(SetupChecklist, CookiePathsPerBrowser) {
    const std::string home = "/home/ada";
    struct Case {
        std::optional<std::string> browser;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"CHROME", {"/home/ada/.config/google-chrome/Default/Cookies"}},
        {" brave\n", {"/home/ada/.config/BraveSoftware/Brave-Browser/Default/Cookies"}},
        {"chromium",
         {"/home/ada/.config/chromium/Default/Cookies", "/home/ada/snap/chromium/common/chromium/Default/Cookies"}},
        {"Edge", {"/home/ada/.config/microsoft-edge/Default/Cookies"}},
        {"firefox", {"/home/ada/.mozilla/firefox", "/home/ada/snap/firefox/common/.mozilla/firefox"}},
        {"safari", {}},
        {"opera", {}},
        {std::nullopt, {}},
        {"  ", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SetupChecklist::cookiePaths(c.browser, home), c.paths) << c.browser.value_or("none");
    }
}

// Setup shows only on a fresh install outside a test run. In every row of the table, the plan's
// first flag is the opposite of fresh and its second equals whether setup shows.
TEST(SetupChecklist, LaunchRules) {
    struct Case {
        bool fresh, testRun;
        bool shows;
        SetupLaunchPlan plan;
    };
    const Case cases[] = {
        {true, false, true, {false, true}},
        {true, true, false, {false, false}},
        {false, false, false, {true, false}},
        {false, true, false, {true, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SetupChecklist::shouldShowSetup(c.fresh, c.testRun), c.shows) << c.fresh << c.testRun;
        EXPECT_EQ(SetupChecklist::launchPlan(c.fresh, c.testRun), c.plan) << c.fresh << c.testRun;
    }
}
