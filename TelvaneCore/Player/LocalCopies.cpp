/*
 * Builds and queries the index of saved video copies that one scan of the downloads folder found.
 * index walks the scanned paths, keeps one path per video id chosen by modification date, and
 * stores the dates and the scanned root beside it. path, videoIds and recentSaves read only that
 * index. The static helpers judge a file from its name alone (whether it is playable, and its id,
 * title and uploader) and resolve what showing a file may select inside the folder.
 */
#include "TelvaneCore/Player/LocalCopies.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "TelvaneCore/Model/SavedFileName.h"
#include "TelvaneCore/Support/FileIO.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace fs = std::filesystem;

std::optional<fs::path> LocalCopies::revealable(std::string_view path, std::string_view folder) {
    auto file = resolvedInside(fs::path(path), fs::path(folder));
    std::error_code ec;
    if (!file || !fs::is_regular_file(*file, ec)) return std::nullopt;
    return file;
}

std::optional<fs::path> LocalCopies::revealTarget(std::string_view path, std::string_view folder) {
    // An empty folder is refused up front, before any resolving is tried.
    if (folder.empty()) return std::nullopt;
    if (auto file = revealable(path, folder)) return file;
    std::error_code ec;
    // The fallback selects the folder itself, made canonical so its links are resolved; a resolve
    // error or a result that is not a folder gives nothing.
    const fs::path base = fs::canonical(fs::path(folder), ec);
    if (ec || !fs::is_directory(base, ec)) return std::nullopt;
    return base;
}

namespace {

// The extension is lower-cased before the lookup, so an upper-case "MP4" matches the "mp4" entry.
bool playable(std::string_view path) {
    const std::string_view ext = SavedFileName::extension(SavedFileName::lastComponent(path));
    std::string lower(ext);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::ranges::find(LocalCopies::playableExtensions, lower) != LocalCopies::playableExtensions.end();
}

}  // namespace

std::optional<std::string> LocalCopies::videoId(std::string_view path) {
    if (!playable(path)) return std::nullopt;
    return SavedFileName::videoId(path);
}

std::string LocalCopies::title(std::string_view path) {
    // A playable name with an id gets SavedFileName's title; any other name shows its stem with
    // blanks trimmed and its brackets kept.
    if (videoId(path)) return SavedFileName::title(path);
    return text::trimmedBlanks(SavedFileName::stem(SavedFileName::lastComponent(path)));
}

std::string LocalCopies::uploader(std::string_view path, std::string_view root) {
    return SavedFileName::uploader(path, root);
}

LocalCopies LocalCopies::index(const std::vector<std::string>& paths, std::map<std::string, Date> modifiedAt,
                               std::string root) {
    LocalCopies copies;
    // The set of views lets each path check in logarithmic time whether its ".part" twin was
    // scanned too; the views point into `paths`, which outlives the loop.
    const std::set<std::string_view> all(paths.begin(), paths.end());
    for (const auto& path : paths) {
        if (path.ends_with(partialSuffix)) continue;
        // The tool still writes a copy under this name.
        if (all.contains(path + std::string(partialSuffix))) continue;
        if (!playable(path)) continue;
        const auto id = SavedFileName::videoId(path);
        if (!id) continue;
        // try_emplace stores the first path seen for an id; for a repeated id, `stored` points at
        // the entry already kept, and the dates decide between the two.
        const auto [stored, fresh] = copies.byVideoId.try_emplace(*id, path);
        if (fresh) continue;
        const auto storedDate = modifiedAt.find(stored->second);
        const auto date = modifiedAt.find(path);
        // The kept path stays only when both paths have dates and the new one is strictly older;
        // with equal dates or a missing date, the path later in the list replaces it.
        if (storedDate != modifiedAt.end() && date != modifiedAt.end() && date->second < storedDate->second) continue;
        stored->second = path;
    }
    // modifiedAt is moved in only after the loop, because the loop reads it throughout.
    copies.modifiedAt = std::move(modifiedAt);
    copies.root = std::move(root);
    return copies;
}

std::optional<std::string> LocalCopies::path(std::string_view videoId) const {
    const auto it = byVideoId.find(std::string(videoId));
    if (it == byVideoId.end()) return std::nullopt;
    return it->second;
}

std::set<std::string> LocalCopies::videoIds() const {
    std::set<std::string> ids;
    for (const auto& [id, path] : byVideoId) ids.insert(id);
    return ids;
}

std::vector<LocalCopies::Save> LocalCopies::recentSaves(double within, Date now) const {
    // The window is half-open: with within = 60, dates in (now − 60, now] are kept, while a date
    // of exactly now − 60 and any date after now are dropped.
    const Date cutoff = now - within;
    std::vector<Save> saves;
    for (const auto& [id, path] : byVideoId) {
        const auto date = modifiedAt.find(path);
        // A chosen path with no recorded date never counts as a recent save.
        if (date == modifiedAt.end()) continue;
        if (!(date->second > cutoff) || date->second > now) continue;
        saves.push_back({id, path, date->second, title(path), uploader(path, root)});
    }
    // The id tie-break gives equal dates a fixed order.
    std::ranges::sort(saves, [](const Save& a, const Save& b) {
        if (a.modifiedAt != b.modifiedAt) return a.modifiedAt > b.modifiedAt;
        return a.videoId < b.videoId;
    });
    return saves;
}

}  // namespace telvane
