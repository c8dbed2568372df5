#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// One row of the setup checklist.
enum class SetupRowID { notifications, youtube, saves, channels, login };

template <>
struct EnumText<SetupRowID> {
    static constexpr std::array<std::pair<SetupRowID, std::string_view>, 5> names{{
        {SetupRowID::notifications, "notifications"},
        {SetupRowID::youtube, "youtube"},
        {SetupRowID::saves, "saves"},
        {SetupRowID::channels, "channels"},
        {SetupRowID::login, "login"},
    }};
};

struct SetupRow {
    SetupRowID id;
    std::string title;
    std::string why;
    bool operator==(const SetupRow&) const = default;
};

enum class SetupLight { red, amber, green, optional };

template <>
struct EnumText<SetupLight> {
    static constexpr std::array<std::pair<SetupLight, std::string_view>, 4> names{{
        {SetupLight::red, "red"},
        {SetupLight::amber, "amber"},
        {SetupLight::green, "green"},
        {SetupLight::optional, "optional"},
    }};
};

struct SetupStatus {
    SetupLight light = SetupLight::green;
    std::string reason;  // empty when there is nothing to say

    SetupStatus(SetupLight light, std::string reason) : light(light), reason(std::move(reason)) {}
    bool operator==(const SetupStatus&) const = default;
};

// The notification permission as the desktop reports it.
enum class SetupNotificationAuthorization { notDetermined, denied, authorized, provisional };

template <>
struct EnumText<SetupNotificationAuthorization> {
    static constexpr std::array<std::pair<SetupNotificationAuthorization, std::string_view>, 4> names{{
        {SetupNotificationAuthorization::notDetermined, "notDetermined"},
        {SetupNotificationAuthorization::denied, "denied"},
        {SetupNotificationAuthorization::authorized, "authorized"},
        {SetupNotificationAuthorization::provisional, "provisional"},
    }};
};

// The facts the checklist is computed from.
struct SetupInputs {
    SetupNotificationAuthorization notifications = SetupNotificationAuthorization::notDetermined;
    bool signedIn = false;
    bool hasKey = false;
    bool ytDlpFound = false;
    std::optional<std::string> cookieBrowser;
    bool cookieReadable = false;
    long channelCount = 0;
    std::set<std::string> followedIds;  // channel keys of handles and ids
    bool loginItemEnabled = false;
    bool bannersEnabled = true;

    bool operator==(const SetupInputs&) const = default;
};

// What a row's button does.
struct SetupFix {
    enum class Kind { openPane, openURL, requestNotifications, signIn, chooseBrowser, registerLogin, openTray, none };

    Kind kind = Kind::none;
    std::string url;  // only for openPane and openURL

    static SetupFix openPane(std::string_view url) { return {Kind::openPane, std::string(url)}; }
    static SetupFix openURL(std::string_view url) { return {Kind::openURL, std::string(url)}; }
    static SetupFix of(Kind kind) { return {kind, {}}; }

    bool operator==(const SetupFix&) const = default;
};

struct SetupLaunchPlan {
    bool asksForNotifications = false;
    bool registersLoginItem = false;
    bool operator==(const SetupLaunchPlan&) const = default;
};

// The rules that turn setup facts into checklist rows, lights and fixes.
namespace SetupChecklist {

// Every row, saves included, in order.
const std::array<SetupRow, 5>& rowTable();
const SetupRow& row(SetupRowID id);
// The rows the checklist lists: saves stays out while saving is switched off.
const std::vector<SetupRow>& rows();

// Where the desktop settings fixes point; the window maps them to the
// desktop's own settings panels.
inline constexpr std::string_view notificationsPaneURL = "settings://notifications";
inline constexpr std::string_view filesAndFoldersPaneURL = "settings://privacy/file-access";
inline constexpr std::string_view ytDlpInstallURL = "https://github.com/yt-dlp/yt-dlp#installation";

SetupStatus status(SetupRowID row, const SetupInputs& inputs);
SetupFix fix(SetupRowID row, const SetupInputs& inputs);
bool blocks(SetupRowID row);
bool isReady(const SetupInputs& inputs);
bool offersAPIKeyLink(const SetupInputs& inputs);

// Where the chosen browser keeps its cookies under the home folder; a folder
// of profiles for Firefox. Empty for no, a blank or an unknown browser.
std::vector<std::string> cookiePaths(const std::optional<std::string>& browser, std::string_view home);

bool shouldShowSetup(bool freshStateDirectory, bool isTestRun);
SetupLaunchPlan launchPlan(bool freshStateDirectory, bool isTestRun);

}  // namespace SetupChecklist

}  // namespace telvane
