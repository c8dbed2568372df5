#include "TelvaneCore/Player/LocalCopies.h"

#include <algorithm>
#include <cctype>

#include "TelvaneCore/Model/SavedFileName.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace fs = std::filesystem;

std::optional<fs::path> LocalCopies::revealable(std::string_view path, std::string_view folder) {
    if (path.empty() || folder.empty()) return std::nullopt;
    std::error_code ec;
    const fs::path base = fs::canonical(fs::path(folder), ec);
    if (ec || !fs::is_directory(base, ec)) return std::nullopt;
    const fs::path file = fs::canonical(fs::path(path), ec);
    if (ec || !fs::is_regular_file(file, ec)) return std::nullopt;
    // Inside: more components than the folder, and the folder's as a prefix.
    const auto depth = std::distance(base.begin(), base.end());
    if (std::distance(file.begin(), file.end()) <= depth) return std::nullopt;
    if (!std::equal(base.begin(), base.end(), file.begin())) return std::nullopt;
    return file;
}

namespace {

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
    if (videoId(path)) return SavedFileName::title(path);
    return text::trimmedBlanks(SavedFileName::stem(SavedFileName::lastComponent(path)));
}

}  // namespace telvane
