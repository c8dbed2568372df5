#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace telvane {

// The file-name rule of saved copies: "Title [videoId].ext". Both the saved
// videos and the player read a video id and title back out of a name.
namespace SavedFileName {

// The last component of a path (trailing slashes dropped).
std::string_view lastComponent(std::string_view path);
// The name without its last extension; a leading full stop starts no extension.
std::string_view stem(std::string_view name);
// The last extension without its full stop; empty when there is none.
std::string_view extension(std::string_view name);

// The id in brackets at the end of the file's name (extension dropped):
// 6 to 20 ASCII letters, digits, "-" or "_".
[[nodiscard]] std::optional<std::string> videoId(std::string_view path);
// The name without its extension and, when it carries an id, without the
// bracketed id; trimmed of blanks.
std::string title(std::string_view path);
// The name of the folder holding the file; empty when that folder is the
// root of the disk or `root` itself (both standardized: "~" expanded, "."
// and ".." steps and a trailing "/" dropped). An empty root is no folder.
std::string uploader(std::string_view path, std::string_view root);

}  // namespace SavedFileName

}  // namespace telvane
