/*
 * Finds the resource bundle folder near the running executable and turns its script and page files
 * into the texts the web views receive. shared() reads /proc/self/exe once, tries each candidate
 * folder in turn and builds one Scripts object. Each Scripts accessor loads its file through
 * load(), then joins parts or fills a placeholder, and keeps the result in its own Cached slot
 * guarded by std::call_once. A missing file gives an empty text and one error line, and
 * playerScriptsAvailable turns that into a single yes or no for four of the texts.
 */
#include "TelvaneCore/Player/PlayerPageScript.h"

#include "TelvaneCore/Player/DecodePolicy.h"
#include "TelvaneCore/Support/AppIdentity.h"
#include "TelvaneCore/Support/FileIO.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane::PlayerPageScript {

std::vector<fs::path> bundleCandidates(const fs::path& executableFolder) {
    return {executableFolder / "Resources", executableFolder, AppIdentity::installedDataFolder(executableFolder)};
}

std::optional<fs::path> findBundle(const std::vector<fs::path>& candidates) {
    for (const auto& folder : candidates) {
        // Passing ec stops is_directory from throwing, so an unreadable folder counts as absent
        // and the search moves on to the next candidate.
        std::error_code ec;
        const fs::path bundle = folder / bundleName;
        if (fs::is_directory(bundle, ec)) return bundle;
    }
    return std::nullopt;
}

std::string joinParts(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) {
        // One empty part empties the whole result, so a page script missing any piece reads as
        // unavailable in playerScriptsAvailable.
        if (part.empty()) return {};
        out += part;
        // Example: parts "a" and "b\n" join to "a\nb\n".
        if (!part.ends_with('\n')) out += '\n';
    }
    return out;
}

std::string codecPrelude(const std::vector<std::string>& codecs, const std::vector<std::string>& patterns,
                         bool locked) {
    std::string out = "window.__telCodecRejects = " + DecodePolicy::rejectsJSON(codecs) + ";\n";
    out += "window.__telCodecRejectPatterns = " + DecodePolicy::rejectsJSON(patterns) + ";\n";
    if (locked) out += "window.__telCodecRejectsLocked = true;\n";
    return out;
}

std::string filled(std::string_view text, std::string_view placeholder, std::string_view value) {
    std::string out;
    std::size_t start = 0;
    // The search resumes after the replaced text, so a value that contains the placeholder is not
    // replaced again. Example: filled("x__A__y__A__", "__A__", "1") gives "x1y1".
    for (std::size_t at = text.find(placeholder); at != std::string_view::npos; at = text.find(placeholder, start)) {
        out.append(text.substr(start, at - start));
        out.append(value);
        start = at + placeholder.size();
    }
    out.append(text.substr(start));
    return out;
}

Scripts::Scripts(std::optional<fs::path> bundle, std::string chatStyle)
    : bundle_(std::move(bundle)), chatStyle_(std::move(chatStyle)) {}

std::optional<fs::path> Scripts::resourceURL(std::string_view name, std::string_view extension) const {
    if (!bundle_) return std::nullopt;
    const fs::path file = *bundle_ / "Resources" / (std::string(name) + "." + std::string(extension));
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    return file;
}

std::string Scripts::load(std::string_view name, std::string_view extension) const {
    if (const auto file = resourceURL(name, extension)) {
        if (auto text = readFileBytes(*file)) return std::move(*text);
    }
    TelLog::catalog().error("{}.{} missing from the TelvaneCore resource bundle \u2014 the app was packaged without it",
                            name, extension);
    return {};
}

template <class Make>
const std::string& Scripts::cached(Cached& slot, Make make) {
    // The text is written only inside call_once, so concurrent first calls build it once. The
    // returned reference lives as long as this Scripts.
    std::call_once(slot.once, [&] { slot.text = make(); });
    return slot.text;
}

const std::string& Scripts::playerPageScript() {
    return cached(playerPage_, [&] {
        std::vector<std::string> parts;
        // Every part is read (and a missing one logged) even after one is missing.
        for (const auto name : playerPageParts) parts.push_back(load(name, "js"));
        return joinParts(parts);
    });
}

const std::string& Scripts::playerPageBootScript() {
    return cached(boot_, [&] { return load("playerPageBoot", "js"); });
}

std::string Scripts::playerPageBootScript(const std::vector<std::string>& codecs,
                                          const std::vector<std::string>& patterns, bool locked) {
    return codecPrelude(codecs, patterns, locked) + playerPageBootScript();
}

const std::string& Scripts::liveChatBootScript() {
    return cached(chatBoot_, [&] {
        std::string style = chatStyle_;
        // CR and LF are stripped, so the inserted style adds no line breaks to the script.
        std::erase_if(style, [](char c) { return c == '\n' || c == '\r'; });
        return filled(load("liveChatBoot", "js"), chatStylePlaceholder, style);
    });
}

const std::string& Scripts::localPlayerControlsScript() {
    return cached(localControls_, [&] { return load("localPlayerControls", "js"); });
}

const std::string& Scripts::localPlayerPage() {
    return cached(localPage_, [&] {
        const std::string page = load("localPlayerPage", "html");
        // When the page file is missing, the controls script is not loaded for it.
        if (page.empty()) return std::string();
        // The controls script has its own slot, so calling it inside this call_once does not wait
        // on this slot.
        return filled(page, localControlsPlaceholder, localPlayerControlsScript());
    });
}

bool Scripts::playerScriptsAvailable() {
    return !playerPageScript().empty() && !playerPageBootScript().empty() && !liveChatBootScript().empty() &&
           !localPlayerPage().empty();
}

Scripts& shared() {
    static Scripts scripts([] {
        std::error_code ec;
        // If the link cannot be read there is no bundle, and every later load logs its file as
        // missing and returns empty.
        const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
        if (ec) return std::optional<fs::path>();
        return findBundle(bundleCandidates(executable.parent_path()));
    }());
    return scripts;
}

}  // namespace telvane::PlayerPageScript
