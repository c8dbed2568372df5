#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

// What the Saves pane says and which of its parts show. Saving itself may be
// switched off (SaveFeature); the files already saved still play, are swept
// and are listed, so only the parts that start or prepare a save go.
namespace SavesPaneText {

inline constexpr std::string_view downloaderHeader = "Downloader";
inline constexpr std::string_view downloaderFooter =
    "Save on a card downloads an upload or VOD; live streams can\u2019t be saved.";
inline constexpr std::string_view downloadsHeader = "Downloads";
inline constexpr std::string_view savedFilesHeader = "Saved files";
inline constexpr std::string_view preferLabel = "Prefer downloaded copies";
inline constexpr std::string_view preferHelp =
    "Plays a saved file instead of streaming; with no connection and no saved copy, the video won't open.";
inline constexpr std::string_view cookiesLabel = "Use cookies from";
inline constexpr std::string_view cookiesHelp =
    "Cookies are only needed when YouTube asks yt-dlp to confirm it\u2019s not a bot.";
inline constexpr std::string_view retentionLabel = "Trash watched saves after";
inline constexpr std::string_view savedFilesHelp = "Nothing is deleted outright: every file goes to the Trash.";

// The parts of the pane that show.
struct Parts {
    bool downloader = false;  // the tool's status and its footer
    bool cookies = false;     // the cookies picker and its help
    bool operator==(const Parts&) const = default;
};
Parts parts(bool savingEnabled);

// The tool's status dot: green when found, else the secondary text colour (none).
std::optional<RGBAColor> statusDot(bool found);

// "Never", "1 day", "n days".
std::string retention(long days);

// A picker row: its stored value (none for "None") and its label.
struct CookieRow {
    std::optional<std::string> value;
    std::string label;
    bool operator==(const CookieRow&) const = default;
};
std::vector<CookieRow> cookieRows();
// The browser's name with its first letter in upper case.
std::string browserTitle(std::string_view browser);

// Under the retention: what the hourly sweep does with watched saves at these days, and what else it takes.
std::string savedFilesFooter(long retentionDays);

// The setting a typed folder gives: none when only blanks are left, else the text as typed.
std::optional<std::string> downloadsPath(const std::string& typed);
// A folder inside the home folder written from "~".
std::string homeRelative(std::string_view folder, std::string_view home);
// The folder a blank setting means, as the Downloads footer names it.
std::string downloadsFooter(std::string_view defaultFolder, std::string_view home);

}  // namespace SavesPaneText

}  // namespace telvane
