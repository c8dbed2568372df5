#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Saves/FileFacts.h"

namespace telvane {

// The one pass over the downloads folder that both the saved-videos rows and
// the local copies index read: blocking, so callers run it off the GUI thread.
namespace SavesFolder {

// Every regular file under `folder`, uploader folders included, in the
// order met, with its size and modification date. Hidden files and folders,
// links and anything that cannot be read are passed over. None when the
// folder itself cannot be opened.
[[nodiscard]] std::optional<std::vector<FileFacts>> scan(const std::string& folder);

}  // namespace SavesFolder

}  // namespace telvane
