/*
 * Splits saved-copy paths into name parts and reads the video id, title and uploader folder back
 * out of them. The functions work on the path's text; only the folder standardizing behind
 * uploader reads HOME to expand "~".
 */
#include "TelvaneCore/Model/SavedFileName.h"

#include <cstdlib>
#include <filesystem>

#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane::SavedFileName {

std::string_view lastComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view stem(std::string_view name) {
    const auto dot = name.rfind('.');
    // A dot at index 0, as in ".hidden", starts no extension, so the whole name is the stem.
    if (dot == std::string_view::npos || dot == 0) return name;
    return name.substr(0, dot);
}

std::string_view extension(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    return name.substr(dot + 1);
}

std::optional<std::string> videoId(std::string_view path) {
    const std::string_view name = stem(lastComponent(path));
    // Example: "Talk [abcDEF123]" ends with "]", its "[" sits at 5, and the id is the 9 characters
    // between.
    if (!name.ends_with(']')) return std::nullopt;
    const auto open = name.rfind('[');
    if (open == std::string_view::npos) return std::nullopt;
    // The length size − open − 2 drops both brackets.
    const std::string_view id = name.substr(open + 1, name.size() - open - 2);
    if (!YouTubeURL::videoIdIsValid(id)) return std::nullopt;
    return std::string(id);
}

std::string title(std::string_view path) {
    std::string_view name = stem(lastComponent(path));
    // Cuts at the last "[", the one videoId read, so brackets earlier in the title stay.
    if (videoId(path)) name = name.substr(0, name.rfind('['));
    return text::trimmedBlanks(name);
}

namespace {

std::string standardizedFolder(std::string_view path) {
    std::string p(path);
    // Only "~" alone or before "/" is expanded; "~user" stays as written, and nothing changes
    // without HOME.
    if (p == "~" || p.starts_with("~/")) {
        if (const char* home = std::getenv("HOME")) p = std::string(home) + p.substr(1);
    }
    std::string out = std::filesystem::path(p).lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

}  // namespace

std::string uploader(std::string_view path, std::string_view root) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    // A file directly in "/" has the disk's root as its folder, which names no uploader.
    const std::string parent = slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
    if (parent == "/") return {};
    // Both sides are standardized, so "~/Videos/" and the expanded home path compare equal.
    if (!root.empty() && standardizedFolder(parent) == standardizedFolder(root)) return {};
    // Example: "/v/Chan/T [id].mp4" with root "/v" gives "Chan".
    return std::string(lastComponent(parent));
}

}  // namespace telvane::SavedFileName
