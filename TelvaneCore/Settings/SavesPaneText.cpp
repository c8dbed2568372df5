/*
 * Turns saving settings into the Saves pane's words and visibility: which parts show, the
 * downloader's status dot, how retention and the saved-files footer read, the cookie picker's
 * rows, and how a typed or default download folder is stored and named. None of these functions
 * keeps state of its own. Each answers only from its arguments and from SaveSweep, YtDlp and
 * SettingsPaneText values.
 */
#include "TelvaneCore/Settings/SavesPaneText.h"

#include <fmt/format.h>

#include "TelvaneCore/Saves/SaveSweep.h"
#include "TelvaneCore/Saves/YtDlp.h"
#include "TelvaneCore/Settings/SettingsPaneText.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane::SavesPaneText {

// Both parts hang on saving alone: with saving off, the downloader status and the cookies picker
// both hide.
Parts parts(bool savingEnabled) { return {savingEnabled, savingEnabled}; }

std::optional<RGBAColor> statusDot(bool found) {
    if (found) return SettingsPaneText::good;
    return std::nullopt;
}

std::string retention(long days) {
    // Zero or negative days read as no sweep: retention(0) and retention(-3) both give "Never", 1
    // is singular, and 7 gives "7 days".
    if (days <= 0) return "Never";
    if (days == 1) return "1 day";
    return fmt::format("{} days", days);
}

std::string savedFilesFooter(long retentionDays) {
    return SaveSweep::watchedRule(retentionDays) +
           " Unwatched files are never touched; pieces of downloads that never finished go after a day.";
}

std::vector<CookieRow> cookieRows() {
    // The "None" row comes first and carries no stored value; one row per browser follows, in
    // YtDlp::cookieBrowsers order.
    std::vector<CookieRow> out{{std::nullopt, "None"}};
    for (const std::string_view browser : YtDlp::cookieBrowsers) {
        out.push_back({std::string(browser), browserTitle(browser)});
    }
    return out;
}

std::string browserTitle(std::string_view browser) {
    std::string out(browser);
    // Only an ASCII lower-case first letter is raised, so "firefox" gives "Firefox"; an empty
    // name, or one starting with a digit or a non-ASCII byte, is returned unchanged.
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

std::optional<std::string> downloadsPath(const std::string& typed) {
    if (text::trimmed(typed).empty()) return std::nullopt;
    // The text is kept as typed, untrimmed, so " ~/Videos" keeps its leading space; only the blank
    // test trims.
    return typed;
}

std::string homeRelative(std::string_view folder, std::string_view home) {
    while (home.size() > 1 && home.back() == '/') home.remove_suffix(1);
    // Trailing slashes were dropped just above, so "/home/a/" compares as "/home/a". An empty or
    // root home would prefix every path, so the folder is then returned unchanged.
    if (home.empty() || home == "/") return std::string(folder);
    if (folder == home) return "~";
    // The byte after the home must be a slash: with home "/home/ann", "/home/ann/Movies" gives
    // "~/Movies" but "/home/anna/x" stays as it is.
    if (folder.starts_with(home) && folder.size() > home.size() && folder[home.size()] == '/') {
        return "~" + std::string(folder.substr(home.size()));
    }
    return std::string(folder);
}

std::string downloadsFooter(std::string_view defaultFolder, std::string_view home) {
    return fmt::format("A blank folder means {}.", homeRelative(defaultFolder, home));
}

}  // namespace telvane::SavesPaneText
