#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "TelvaneCore/Support/Date.h"

namespace telvane {

// The saved copies in the downloads folder.
namespace SavedFiles {

// One saved file as the saved-videos window lists it.
struct Row {
    std::string path;
    std::string videoId;
    std::string title;
    std::string channel;
    std::int64_t size = 0;  // bytes
    Date savedAt;
    std::optional<Date> watchedAt;

    const std::string& id() const { return path; }
    bool operator==(const Row&) const = default;
};

}  // namespace SavedFiles

}  // namespace telvane
