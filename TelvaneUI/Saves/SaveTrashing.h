#pragma once

#include <functional>
#include <optional>
#include <string>

#include "TelvaneCore/Support/Result.h"

namespace telvane {

// One file this application moved to the Trash: where it was, and where
// the Trash put it (none when it did not say).
struct TrashedSave {
    std::string original;
    std::optional<std::string> inTrash;

    bool operator==(const TrashedSave&) const = default;
};

// The two file operations through which the controller moves saved files to
// the Trash and back. The desktop's are the freedesktop Trash, so the file
// manager can put a file back too; tests may substitute failing ones.
struct SaveTrashing {
    // Moves the file to the Trash; where it now lies, when known.
    std::function<Result<std::optional<std::string>>(const std::string& path)> trash;
    // Puts a trashed file back at `target`, making its folder again; never
    // over a file that has since taken its place.
    std::function<Result<void>(const std::string& inTrash, const std::string& target)> restore;

    static SaveTrashing desktop();
};

}  // namespace telvane
