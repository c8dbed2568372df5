/*
 * Holds the rules for running yt-dlp: where to find it and its helpers, which environment and
 * arguments to give it, which downloads folder to accept, and how to read its version and output.
 * Location runs candidates through searchList and firstExecutable, with the executability test
 * passed in. An override is kept only if it is absolute, named "yt-dlp", outside the distrusted
 * folders, and passes the stricter isSafeExecutable test. failureSummary appends a hint that
 * failureReason later recognizes by the summary's ending, so both depend on the same hint texts.
 */
#include "TelvaneCore/Saves/YtDlp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <span>
#include <system_error>

#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Store/TelvaneSupport.h"
#include "TelvaneCore/Support/AppIdentity.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace fs = std::filesystem;

namespace {

// Splits on "/" and drops empty pieces, so "/a//b/" gives "a" and "b", and "/" gives nothing.
std::vector<std::string> components(std::string_view path) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) out.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// "." and ".." steps and a trailing "/" gone, so prefixes compare as folders.
std::string standardized(std::string_view path) {
    // lexically_normal folds "." and "x/.." steps without touching the disk. The loop then drops
    // trailing slashes but keeps a lone "/", so "/a/./b/" gives "/a/b".
    std::string out = fs::path(path).lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

// Paired with standardized, a prefix test then matches whole folders: "/a/b/" is no prefix of
// "/a/bc/".
std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    return path;
}

// weakly_canonical follows links through the part of the path that exists. On an error the path is
// only normalized lexically, and links are not followed.
std::string resolved(std::string_view path) {
    std::error_code error;
    fs::path real = fs::weakly_canonical(fs::path(path), error);
    if (error) return standardized(path);
    return standardized(real.string());
}

// The folders of a PATH-style list that are absolute: a relative entry would
// make the tool depend on the current folder.
std::vector<std::string> pathFolders(std::string_view pathVariable) {
    // Empty entries count as relative, so "/usr/bin::bin" yields only "/usr/bin".
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= pathVariable.size()) {
        std::size_t end = pathVariable.find(':', start);
        if (end == std::string_view::npos) end = pathVariable.size();
        std::string_view folder = pathVariable.substr(start, end - start);
        if (!folder.empty() && folder.front() == '/') out.emplace_back(folder);
        start = end + 1;
    }
    return out;
}

std::optional<std::string> firstExecutable(const std::vector<std::string>& candidates,
                                           const YtDlp::PathTest& isExecutable) {
    for (const auto& candidate : candidates) {
        if (!candidate.empty() && isExecutable(candidate)) return candidate;
    }
    return std::nullopt;
}

// Fixed places come first with "~" expanded, then each absolute PATH folder joined with the name.
// firstExecutable takes the first that passes, so earlier places win.
std::vector<std::string> searchList(std::string_view name, std::span<const std::string_view> fixed,
                                    std::string_view home, std::string_view pathVariable) {
    std::vector<std::string> out;
    for (auto path : fixed) out.push_back(YtDlp::expand(path, home));
    for (const auto& folder : pathFolders(pathVariable)) out.push_back(withSlash(folder) + std::string(name));
    return out;
}

std::string trimmedSpacesAndTabs(std::string_view s) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t begin = 0, end = s.size();
    while (begin < end && isBlank(s[begin])) ++begin;
    while (end > begin && isBlank(s[end - 1])) --end;
    return std::string(s.substr(begin, end - begin));
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The first match of "[0-9]+(\.[0-9]+)?%", without its "%".
std::optional<std::string_view> firstPercentage(std::string_view line) {
    // "[download]  12.5% of 3MiB" gives "12.5". "3.%" gives none, because a dot must be followed
    // by a digit.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (!isDigit(line[i])) continue;
        std::size_t j = i;
        while (j < line.size() && isDigit(line[j])) ++j;
        if (j < line.size() && line[j] == '%') return line.substr(i, j - i);
        if (j + 1 < line.size() && line[j] == '.' && isDigit(line[j + 1])) {
            std::size_t k = j + 1;
            while (k < line.size() && isDigit(line[k])) ++k;
            if (k < line.size() && line[k] == '%') return line.substr(i, k - i);
        }
    }
    return std::nullopt;
}

}  // namespace

const std::string& YtDlp::privacyHint() {
    // Built once on first use. failureReason compares summary endings against this same text.
    static const std::string hint = " — the system kept " + std::string(AppIdentity::productName) +
                                    " from reading the browser's data. Check that your user can read the "
                                    "browser's profile folder (a Flatpak or Snap browser keeps its own)";
    return hint;
}

std::map<std::string, std::string> YtDlp::spawnEnvironment(const std::string& home) {
    // C.UTF-8 is on every Linux system; a named locale may not be installed.
    return {{"HOME", home}, {"LC_ALL", "C.UTF-8"}};
}

std::map<std::string, std::string> YtDlp::spawnEnvironment() {
    auto home = TelvaneSupport::homeFolder();
    // Without a known home folder, HOME is set to "/".
    return spawnEnvironment(home ? home->string() : std::string("/"));
}

std::string YtDlp::expand(std::string_view path, std::string_view home) {
    // Only "~" alone or a leading "~/" expands, after trimming, so "~user/x" stays as written.
    std::string trimmed = text::trimmed(path);
    if (trimmed == "~") return std::string(home);
    if (trimmed.starts_with("~/")) return std::string(home) + trimmed.substr(1);
    return trimmed;
}

std::optional<std::string> YtDlp::locate(const std::optional<std::string>& override, std::string_view home,
                                         const std::optional<std::string>& stateDirectory, const PathTest& isExecutable,
                                         const PathTest& isSafeExecutable, std::string_view pathVariable) {
    // An override inside one of these folders is refused. They are compared as standardized
    // folders ending in "/", so a sibling whose name merely starts the same is not caught.
    std::vector<std::string> distrusted = {
        withSlash(standardized(std::string(home) + "/.local/share/" + std::string(AppIdentity::productName)))};
    if (stateDirectory) distrusted.push_back(withSlash(standardized(*stateDirectory)));

    std::vector<std::string> candidates;
    if (override) {
        const std::string path = expand(*override, home);
        const std::string folderForm = withSlash(standardized(path));
        bool trusted = path.starts_with("/");
        for (const auto& folder : distrusted) trusted = trusted && !folderForm.starts_with(folder);
        trusted = trusted && fs::path(path).filename() == "yt-dlp";
        // A refused override is dropped without notice and the usual search still follows. A kept
        // override must also pass isExecutable, as the first candidate.
        if (trusted && isSafeExecutable(path)) candidates.push_back(path);
    }
    for (auto& c : searchList("yt-dlp", searchPaths, home, pathVariable)) candidates.push_back(std::move(c));
    return firstExecutable(candidates, isExecutable);
}

std::optional<std::string> YtDlp::locateFfmpeg(std::string_view home, const PathTest& isExecutable,
                                               std::string_view pathVariable) {
    return firstExecutable(searchList("ffmpeg", ffmpegSearchPaths, home, pathVariable), isExecutable);
}

std::optional<YtDlp::JsRuntime> YtDlp::locateJsRuntime(std::string_view home, const PathTest& isExecutable,
                                                       std::string_view pathVariable) {
    // Runtimes are tried in jsRuntimeNames order, and the first with any executable candidate
    // wins. Within one runtime, its fixed places come before PATH folders.
    for (auto name : jsRuntimeNames) {
        std::vector<std::string> candidates;
        for (const auto& place : jsRuntimeSearchPaths) {
            if (place.name == name) candidates.push_back(expand(place.path, home));
        }
        for (const auto& folder : pathFolders(pathVariable))
            candidates.push_back(withSlash(folder) + std::string(name));
        if (auto path = firstExecutable(candidates, isExecutable)) return JsRuntime{std::string(name), *path};
    }
    return std::nullopt;
}

bool YtDlp::isExecutableFile(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to an executable regular file passes. access checks execute
    // permission for the real user.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool YtDlp::isSafeExecutableFile(const std::string& path) {
    struct stat info {};
    // lstat refuses a link outright. The file must then be regular, owned by the effective user,
    // and not writable by group or others.
    if (::lstat(path.c_str(), &info) != 0) return false;
    if (!S_ISREG(info.st_mode)) return false;
    if (info.st_uid != ::geteuid()) return false;
    return (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::optional<std::vector<std::string>> YtDlp::arguments(std::string_view videoId, std::string_view folder,
                                                         const std::optional<std::string>& cookiesBrowser,
                                                         const std::optional<std::string>& ffmpegDirectory,
                                                         const std::optional<JsRuntime>& jsRuntime,
                                                         const std::optional<std::string>& toolVersion,
                                                         const SiteOrigins& origins) {
    auto watch = YouTubeURL::watchURL(videoId, origins);
    // An id that yields no watch URL gives no arguments at all.
    if (!watch) return std::nullopt;
    std::vector<std::string> args;
    // A blank browser or ffmpeg setting counts as unset after trimming.
    if (auto browser = nonBlank(cookiesBrowser)) {
        args.emplace_back("--cookies-from-browser");
        args.push_back(*browser);
    }
    args.emplace_back("--no-playlist");
    // "--newline" puts each progress update on its own line, which progress() reads one line at a
    // time.
    args.emplace_back("--newline");
    // The runtime goes as "name:path", and only to a version dated at least
    // firstJsRuntimesVersion. An unreadable version gets no flag.
    if (jsRuntime && takesJsRuntimes(toolVersion)) {
        args.emplace_back("--js-runtimes");
        args.push_back(jsRuntime->name + ":" + jsRuntime->path);
    }
    // With ffmpeg, formatSelection is used with mp4 as the merge format. Without it, only
    // progressiveFormatSelection is asked for.
    if (auto ffmpeg = nonBlank(ffmpegDirectory)) {
        args.emplace_back("--ffmpeg-location");
        args.push_back(*ffmpeg);
        args.emplace_back("-f");
        args.emplace_back(formatSelection);
        args.emplace_back("--merge-output-format");
        args.emplace_back("mp4");
    } else {
        args.emplace_back("-f");
        args.emplace_back(progressiveFormatSelection);
    }
    args.emplace_back("-o");
    args.push_back(outputTemplate(folder));
    args.push_back(std::move(*watch));
    return args;
}

std::string YtDlp::outputTemplate(std::string_view folder) {
    // One folder per uploader, with files named "title [id].ext", which is the bracketed-id form
    // the saved-files rules read back.
    return std::string(folder) + "/%(uploader)s/%(title)s [%(id)s].%(ext)s";
}

std::string YtDlp::defaultFolder(std::string_view home, const std::optional<std::string>& downloadDir) {
    std::string downloads = std::string(home) + "/Downloads";
    // A download folder counts only if absolute. With home "/home/u" and none given, the result is
    // "/home/u/Downloads/" plus the product name.
    if (auto dir = nonBlank(downloadDir); dir && dir->starts_with("/")) downloads = standardized(*dir);
    return withSlash(downloads) + std::string(AppIdentity::productName);
}

std::string YtDlp::folder(const std::optional<std::string>& setting, std::string_view home,
                          const std::optional<std::string>& downloadDir) {
    if (auto vetted = vettedFolder(setting, home)) return *vetted;
    return defaultFolder(home, downloadDir);
}

std::optional<std::string> YtDlp::vettedFolder(const std::optional<std::string>& setting, std::string_view home) {
    const std::string trimmed = text::trimmed(setting.value_or(""));
    if (trimmed.empty()) return std::nullopt;
    const auto refuse = [&](std::string_view reason) -> std::optional<std::string> {
        // The rejected value is passed through privateValue before logging, and the caller falls
        // back to the default folder.
        TelLog::store().error("the saved downloads folder {} — falling back to the default: {}", reason,
                              privateValue(trimmed));
        return std::nullopt;
    };
    const std::string path = expand(trimmed, home);
    // These checks run on the expanded text before links are resolved. They refuse a relative
    // path, a ".." step, "%(", which yt-dlp would read as a template field, and the disk root.
    if (!path.starts_with("/")) return refuse("not an absolute path");
    const auto parts = components(path);
    for (const auto& part : parts) {
        if (part == "..") return refuse("contains a parent-directory step");
    }
    if (path.find("%(") != std::string::npos) return refuse("contains an output-template field");
    if (parts.empty()) return refuse("is the root of the disk");

    // The resolved path, with links followed, must lie strictly below an allowed place, compared
    // component by component. With home "/home/u", "/home/u/Videos" passes, but "/home/u" itself
    // and "/home/uv/x" do not. The resolved form is what gets returned.
    const std::string real = resolved(path);
    const auto realParts = components(real);
    std::error_code error;
    std::vector<std::string> places = {std::string(home), "/media", "/run/media", "/mnt"};
    if (auto temp = fs::temp_directory_path(error); !error) places.push_back(temp.string());
    for (const auto& place : places) {
        const auto placeParts = components(resolved(place));
        if (placeParts.empty()) continue;  // the disk root is no place for saves
        if (realParts.size() > placeParts.size() && std::equal(placeParts.begin(), placeParts.end(), realParts.begin()))
            return real;
    }
    return refuse("is not a folder inside the home folder, /media, /run/media, /mnt or the temporary directory");
}

std::optional<std::string> YtDlp::releaseDate(const std::optional<std::string>& version) {
    auto trimmed = nonBlank(version);
    if (!trimmed) return std::nullopt;
    const std::string& v = *trimmed;
    if (v.size() < 10) return std::nullopt;
    // Four digits, a dot, two digits, a dot and two digits must open the trimmed text. Anything
    // after them, such as a nightly's extra part, is ignored.
    for (std::size_t i = 0; i < 10; ++i) {
        const bool wantsDot = i == 4 || i == 7;
        if (wantsDot ? v[i] != '.' : !isDigit(v[i])) return std::nullopt;
    }
    return v.substr(0, 10);
}

bool YtDlp::isOutOfDate(const std::optional<std::string>& version) {
    // The whole trimmed text compares, so a nightly of the minimum's day is not old.
    return releaseDate(version) && *nonBlank(version) < minimumVersion;
}

bool YtDlp::takesJsRuntimes(const std::optional<std::string>& version) {
    const auto date = releaseDate(version);
    return date && *date >= firstJsRuntimesVersion;
}

std::string YtDlp::status(const std::optional<std::string>& version, const std::optional<std::string>& path,
                          bool hasFfmpeg, bool hasJsRuntime) {
    // No path, or an empty one, means the tool was not found, whatever the other flags say.
    if (!path || path->empty()) return std::string(missingStatus);
    std::string line;
    if (auto v = nonBlank(version))
        line = "yt-dlp " + *v + " at " + *path;
    else
        line = "yt-dlp at " + *path;
    if (isOutOfDate(version)) line += staleHint;
    if (!hasFfmpeg) line += missingFfmpegNote;
    // A missing runtime is mentioned only for versions that would take one.
    if (!hasJsRuntime && takesJsRuntimes(version)) line += missingJsRuntimeNote;
    return line;
}

std::optional<double> YtDlp::progress(std::string_view line) {
    // Only "[download]" lines carry progress. The first percentage must parse completely and is
    // scaled to 0…1, so "45.3%" gives 0.453 and "250%" gives 1.
    if (line.find("[download]") == std::string_view::npos) return std::nullopt;
    auto number = firstPercentage(line);
    if (!number) return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(number->data(), number->data() + number->size(), value);
    if (error != std::errc() || end != number->data() + number->size()) return std::nullopt;
    return std::clamp(value / 100, 0.0, 1.0);
}

std::optional<std::string> YtDlp::destination(std::string_view line) {
    std::string result;
    // Each number skipped is the length of its prefix. A merger line may quote the file name, so
    // one pair of surrounding quotes is removed.
    if (startsWith(line, "[download] Destination: ")) {
        result = trimmedSpacesAndTabs(line.substr(24));
    } else if (startsWith(line, "[ExtractAudio] Destination: ")) {
        result = trimmedSpacesAndTabs(line.substr(28));
    } else if (startsWith(line, "[Merger] Merging formats into ")) {
        result = trimmedSpacesAndTabs(line.substr(30));
        if (result.size() > 1 && result.front() == '"' && result.back() == '"')
            result = result.substr(1, result.size() - 2);
    } else if (constexpr std::string_view suffix = " has already been downloaded";
               startsWith(line, "[download] ") && line.ends_with(suffix) && line.size() >= 11 + suffix.size()) {
        result = trimmedSpacesAndTabs(line.substr(11, line.size() - 11 - suffix.size()));
    } else {
        return std::nullopt;
    }
    if (result.empty()) return std::nullopt;
    return result;
}

std::string YtDlp::failureSummary(std::string_view output) {
    std::string last;
    std::size_t start = 0;
    // Keeps the last non-blank line, trimmed of spaces and tabs. A line of 121 graphemes or more
    // is cut to 119 plus "…", 120 in all.
    while (start <= output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string_view::npos) end = output.size();
        if (auto line = trimmedSpacesAndTabs(output.substr(start, end - start)); !line.empty()) last = std::move(line);
        start = end + 1;
    }
    if (last.empty()) return "yt-dlp failed.";
    if (text::graphemeCount(last) >= 121) last = text::graphemePrefix(last, 119) + "…";

    // The hints search the whole lowercased output, not only the last line, and the first matching
    // case wins. The order is a reload message, then a cookie problem reading the browser's data,
    // then a bot check or any mention of cookies.
    const std::string lower = text::lowercased(output);
    const auto has = [&](std::string_view word) { return lower.find(word) != std::string::npos; };
    if (has("the page needs to be reloaded")) return last + std::string(jsRuntimeHint);
    if (has("cookie") && (has("permission denied") || has("operation not permitted") || has("could not copy") ||
                          has("unable to read") || has("could not find")))
        return last + privacyHint();
    if (has("not a bot") || has("cookies")) return last + std::string(cookiesHint);
    return last;
}

// Tells the cases apart by the hint failureSummary appended, so changing a hint text changes what
// this returns too.
std::string_view YtDlp::failureReason(std::string_view summary) {
    if (summary.ends_with(jsRuntimeHint)) return needsJsRuntime;
    if (summary.ends_with(privacyHint())) return browserDataBlocked;
    if (summary.ends_with(cookiesHint)) return needsCookies;
    return otherFailure;
}

std::optional<std::string> YtDlp::nonBlank(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string trimmed = text::trimmed(*text);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

}  // namespace telvane
