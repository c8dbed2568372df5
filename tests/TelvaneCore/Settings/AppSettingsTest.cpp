/*
 * Tests how AppSettings crosses JSON. Each key is decoded on its own, and a bad or out-of-range
 * value is clamped or falls back to its default without failing the rest; only a non-object
 * document fails. Encoding round-trips a built record, leaves out optionals that hold no value,
 * and writes the legacy preferH264InPips key equal to hardwareDecodeOnly. Direct assignment is
 * unchecked; limits apply only when the record is decoded again.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Settings/AppSettings.h"

using namespace telvane;

namespace {
// Flags a failed decode but returns a default record, so the caller's check still runs and reports
// too.
AppSettings decode(const std::string& json) {
    auto s = decodeJSON<AppSettings>(Json::parse(json));
    EXPECT_TRUE(s.has_value()) << json;
    return s.value_or(AppSettings{});
}
}  // namespace

TEST(AppSettings, EmptyObjectIsTheDefault) {
    EXPECT_EQ(decode("{}"), AppSettings::defaults());
    EXPECT_EQ(AppSettings::defaults().tweetTemplate, "\U0001F534 {name} is live\n{title}\n{url}");
    EXPECT_EQ(AppSettings::defaults().historyTweetTemplate, "Just watched {title}\nby {name}\n{url}");
}

TEST(AppSettings, EachKeyFallsBackOnItsOwn) {
    struct Case {
        const char* json;
        std::function<bool(const AppSettings&)> check;
    };
    // The rules shown: 45 reminder minutes falls back to 30, while 120 is kept. A negative
    // auto-dismiss becomes 0. listHeight is clamped to 200 to 800 and a non-number gives 420.
    // Blank templates revert, but non-blank ones keep their spaces. ytDlpPath is trimmed and a
    // blank one becomes absent. Browser names are trimmed and lowercased and must be one offered.
    // Retention is clamped to 0 to 365. Unknown or differently spelt theme and corner strings
    // revert. Wrong-typed booleans keep their defaults. apiKeyCheck is dropped whole unless
    // verdict, at and last4 are all present and valid.
    const Case cases[] = {
        {R"({"upcomingReminderMinutes":45})", [](auto& s) { return s.upcomingReminderMinutes == 30; }},
        {R"({"upcomingReminderMinutes":120})", [](auto& s) { return s.upcomingReminderMinutes == 120; }},
        {R"({"upcomingReminderMinutes":-5})", [](auto& s) { return s.upcomingReminderMinutes == 30; }},
        {R"({"toastAutoDismissSeconds":45})",
         [](auto& s) { return s.toastAutoDismissSeconds == 45 && s.autoDismissLabel() == "45s"; }},
        {R"({"toastAutoDismissSeconds":-3})",
         [](auto& s) { return s.toastAutoDismissSeconds == 0 && s.autoDismissLabel() == "Until I dismiss"; }},
        {R"({"listHeight":100})", [](auto& s) { return s.listHeight == 200; }},
        {R"({"listHeight":1000})", [](auto& s) { return s.listHeight == 800; }},
        {R"({"listHeight":512.5})", [](auto& s) { return s.listHeight == 512.5; }},
        {R"({"listHeight":"tall"})", [](auto& s) { return s.listHeight == 420; }},
        {R"({"tweetTemplate":" \n "})", [](auto& s) { return s.tweetTemplate == AppSettings::liveTemplate; }},
        {R"({"tweetTemplate":"  {title}  "})", [](auto& s) { return s.tweetTemplate == "  {title}  "; }},
        {R"({"historyTweetTemplate":""})",
         [](auto& s) { return s.historyTweetTemplate == AppSettings::historyTemplate; }},
        {R"({"ytDlpPath":"  /usr/bin/yt-dlp \n"})", [](auto& s) { return s.ytDlpPath == "/usr/bin/yt-dlp"; }},
        {R"({"ytDlpPath":"   "})", [](auto& s) { return !s.ytDlpPath; }},
        {R"({"ytDlpCookiesBrowser":" Chrome "})", [](auto& s) { return s.ytDlpCookiesBrowser == "chrome"; }},
        {R"({"ytDlpCookiesBrowser":"opera"})", [](auto& s) { return !s.ytDlpCookiesBrowser; }},
        // Linux has no Safari to read cookies from; its own Chromium is offered instead.
        {R"({"ytDlpCookiesBrowser":"safari"})", [](auto& s) { return !s.ytDlpCookiesBrowser; }},
        {R"({"ytDlpCookiesBrowser":"Chromium"})", [](auto& s) { return s.ytDlpCookiesBrowser == "chromium"; }},
        {R"({"saveRetentionDays":400})", [](auto& s) { return s.saveRetentionDays == 365; }},
        {R"({"saveRetentionDays":-1})", [](auto& s) { return s.saveRetentionDays == 0; }},
        {R"({"darkTheme":"paper"})", [](auto& s) { return s.darkTheme == ColorTheme::ember; }},
        {R"({"darkTheme":"automatic"})", [](auto& s) { return s.darkTheme == ColorTheme::ember; }},
        {R"({"darkTheme":"midnight"})", [](auto& s) { return s.darkTheme == ColorTheme::midnight; }},
        {R"({"toastCorner":"top-left"})", [](auto& s) { return s.toastCorner == ScreenCorner::topRight; }},
        {R"({"toastCorner":"TopLeft"})", [](auto& s) { return s.toastCorner == ScreenCorner::topRight; }},
        {R"({"toastCorner":"bottomLeft"})", [](auto& s) { return s.toastCorner == ScreenCorner::bottomLeft; }},
        {R"({"toastsEnabled":"no","showPlaybackStats":true})",
         [](auto& s) { return s.toastsEnabled && s.showPlaybackStats; }},
        {R"({"preferH264InPips":false})", [](auto& s) { return !s.hardwareDecodeOnly; }},
        {R"({"hardwareDecodeOnly":false,"preferH264InPips":true})", [](auto& s) { return !s.hardwareDecodeOnly; }},
        {R"({"hardwareDecodeOnly":"x","preferH264InPips":false})", [](auto& s) { return !s.hardwareDecodeOnly; }},
        {R"({"apiKeyCheck":{"verdict":"working","at":10,"last4":"abcd"}})",
         [](auto& s) { return s.apiKeyCheck && s.apiKeyCheck->last4 == "abcd" && s.apiKeyCheck->at == Date{10}; }},
        {R"({"apiKeyCheck":{"verdict":"working","at":10}})", [](auto& s) { return !s.apiKeyCheck; }},
        {R"({"apiKeyCheck":{"verdict":"fine","at":10,"last4":"abcd"}})", [](auto& s) { return !s.apiKeyCheck; }},
        {R"({"plugins":{"enabled":["clock"],"options":5}})",
         [](auto& s) {
             // An options value that is not an object is emptied while the enabled list survives;
             // a plugins value that is not an object resets the whole group.
             return s.plugins.enabledIDs == std::vector<std::string>{"clock"} && s.plugins.options.empty();
         }},
        {R"({"plugins":[1]})", [](auto& s) { return s.plugins == PluginSettings{}; }},
        {R"({"liveRejoin":"after2m","chatView":"top","nameStyle":"uppercase","trayLayout":"dense","pipBar":"clean"})",
         [](auto& s) {
             // Enum keys decode from their case names; an unknown upcomingAlerts string such as
             // "never" falls back to beforeStart.
             return s.liveRejoin == LiveRejoinMode::after2m && s.chatView == ChatView::top &&
                    s.nameStyle == NameStyle::uppercase && s.trayLayout == TrayLayout::dense &&
                    s.pipBar == PipBarStyle::clean;
         }},
        {R"({"upcomingAlerts":"never"})", [](auto& s) { return s.upcomingAlerts == UpcomingAlertMode::beforeStart; }},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.check(decode(c.json))) << c.json;
}

TEST(AppSettings, OnlyANonObjectFails) {
    // Any valid JSON that is not an object fails, null included, unlike "{}", which gives the
    // defaults.
    for (const char* json : {"[]", "\"x\"", "3", "null"}) {
        EXPECT_FALSE(decodeJSON<AppSettings>(Json::parse(json)).has_value()) << json;
    }
}

// Non-default values in every kind of field, including a fractional height and date, must survive
// encode and decode unchanged.
TEST(AppSettings, BuiltRecordsRoundTrip) {
    AppSettings s = AppSettings::defaults();
    s.toastCorner = ScreenCorner::bottomLeft;
    s.listHeight = 333.25;
    s.apiKeyCheck = APIKeyCheckMemo{APIKeyCheckMemo::Verdict::invalid, Date{1234.5}, "wxyz"};
    s.ytDlpPath = "/opt/yt-dlp";
    s.ytDlpCookiesBrowser = "firefox";
    s.plugins = PluginSettings{{"stats", "clock"}, {{"clock.format", "24h"}}};
    s.hardwareDecodeOnly = false;
    s.colorTheme = ColorTheme::automatic;
    const Json j = encodeJSON(s);
    // The legacy key is written from hardwareDecodeOnly, here false.
    EXPECT_EQ(j["preferH264InPips"], false);
    EXPECT_EQ(decodeJSON<AppSettings>(j), s);
}

TEST(AppSettings, AbsentOptionalsHaveNoKey) {
    const Json j = encodeJSON(AppSettings::defaults());
    // Optionals that hold no value write no key, rather than a null.
    for (const char* key : {"apiKeyCheck", "ytDlpPath", "downloadsPath", "ytDlpCookiesBrowser"})
        EXPECT_FALSE(j.contains(key));
    EXPECT_EQ(j.size(), 26u);  // 29 settings and the legacy key, less the four absent ones
    // Whatever the default, the legacy key mirrors hardwareDecodeOnly.
    EXPECT_EQ(j["preferH264InPips"], j["hardwareDecodeOnly"]);
}

// 5000 is kept and encoded as 5000.0, and is clamped to 800 only when that JSON is decoded again.
TEST(AppSettings, AssignmentIsNotValidatedUntilTheNextBuild) {
    AppSettings s = AppSettings::defaults();
    s.listHeight = 5000;
    EXPECT_EQ(s.listHeight, 5000);
    EXPECT_EQ(encodeJSON(s)["listHeight"], 5000.0);
    EXPECT_EQ(decodeJSON<AppSettings>(encodeJSON(s))->listHeight, 800);
}

TEST(AppSettings, AlertStyleAndReminderLead) {
    AppSettings s = AppSettings::defaults();
    // off clears both switches; turning banners back on alone then reads as the system style.
    s.setAlertStyle(AlertStyle::off);
    EXPECT_FALSE(s.toastsEnabled);
    EXPECT_FALSE(s.bannersEnabled);
    s.bannersEnabled = true;
    EXPECT_EQ(s.alertStyle(), AlertStyle::system);
    s.setAlertStyle(AlertStyle::both);
    EXPECT_EQ(s.alertStyle(), AlertStyle::both);

    s.upcomingReminderMinutes = 15;
    // Fifteen minutes gives a 900-second lead in the default mode, and whenScheduled or off give
    // no lead at all.
    EXPECT_EQ(s.upcomingReminderLeadSeconds(), 900.0);
    s.upcomingAlerts = UpcomingAlertMode::whenScheduled;
    EXPECT_EQ(s.upcomingReminderLeadSeconds(), std::nullopt);
    s.upcomingAlerts = UpcomingAlertMode::off;
    EXPECT_EQ(s.upcomingReminderLeadSeconds(), std::nullopt);
}

// The static label spells out 15, 30 and 60. Any other count, such as 45, falls to the compact
// "45s" form, which the decoded record's own autoDismissLabel() also returns.
TEST(AppSettings, AutoDismissLabels) {
    EXPECT_EQ(AppSettings::autoDismissLabel(0), "Until I dismiss");
    EXPECT_EQ(AppSettings::autoDismissLabel(15), "15 seconds");
    EXPECT_EQ(AppSettings::autoDismissLabel(30), "30 seconds");
    EXPECT_EQ(AppSettings::autoDismissLabel(60), "1 minute");
    EXPECT_EQ(AppSettings::autoDismissLabel(45), "45s");
}
