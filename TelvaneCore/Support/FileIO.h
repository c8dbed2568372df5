#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/Result.h"

namespace telvane {

namespace fs = std::filesystem;

// Reads a whole file. A folder at the path, a missing file or an I/O error
// fail, and so does a file of more than `limit` bytes, without being read.
[[nodiscard]] Result<std::string> readFileBytes(const fs::path& path, std::size_t limit = SIZE_MAX);

// Whether both files can be read and hold the same bytes; read piece by
// piece, and not at all when their sizes differ.
[[nodiscard]] bool sameFileBytes(const fs::path& a, const fs::path& b);

// Creates the parent folder (with its parents), then replaces the file in one
// step: the bytes go to a temporary file in the same folder, are flushed to
// disk and renamed over the target, so a reader sees the old file or the new
// one, never a part. An existing file keeps its permission bits, with the
// owner's read and write added: what is written can be read back. A symbolic
// link at the path (or a chain of them) is written through: the file it leads
// to is replaced, in that file's folder, and the link stays.
[[nodiscard]] Result<void> writeFileAtomically(const fs::path& path, std::string_view bytes);

// Makes a new file with the bytes and permission bits (the owner's read and
// write always among them) in one step, like writeFileAtomically, but never
// replaces one: when the name is taken it fails, and a failure part-way
// leaves nothing under the name.
[[nodiscard]] Result<void> createFileAtomically(const fs::path& path, std::string_view bytes, fs::perms permissions);

// createFileAtomically with the bytes of the file `from`, copied piece by
// piece, so a large file is never held in memory whole.
[[nodiscard]] Result<void> copyFileAtomically(const fs::path& from, const fs::path& path, fs::perms permissions);

// Where a write of the path lands: the path itself, or the end of its chain of
// symbolic links (which need not exist). A chain too long or looping fails.
[[nodiscard]] Result<fs::path> resolveSymbolicLinks(const fs::path& path);

// For a name that the atomic writes give their temporary files
// (".<name>.tmp-" and six letters or digits), the name of the file being written.
[[nodiscard]] std::optional<std::string_view> atomicWriteTarget(std::string_view temporaryName);

// When the file (or what a link leads to) was last modified; nothing when it
// cannot be looked at.
[[nodiscard]] std::optional<Date> modificationDate(const fs::path& file);

// Creates a folder and its parents; an existing folder is no error.
[[nodiscard]] Result<void> createFolder(const fs::path& path);

// The path with its symbolic links and ".." resolved (as far as it exists)
// when that lies inside `folder`, an existing folder whose links are
// resolved too; nothing otherwise, also for the folder itself.
[[nodiscard]] std::optional<fs::path> resolvedInside(const fs::path& path, const fs::path& folder);

}  // namespace telvane
