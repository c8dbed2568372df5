#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "TelvaneCore/Support/Result.h"

namespace telvane {

namespace fs = std::filesystem;

// Reads a whole file. A folder at the path, a missing file or an I/O error fail.
[[nodiscard]] Result<std::string> readFileBytes(const fs::path& path);

// Creates the parent folder (with its parents), then replaces the file in one
// step: the bytes go to a temporary file in the same folder, are flushed to
// disk and renamed over the target, so a reader sees the old file or the new
// one, never a part. An existing file keeps its permission bits.
[[nodiscard]] Result<void> writeFileAtomically(const fs::path& path, std::string_view bytes);

// Creates a folder and its parents; an existing folder is no error.
[[nodiscard]] Result<void> createFolder(const fs::path& path);

}  // namespace telvane
