#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "TelvaneCore/Player/LocalCopies.h"

namespace telvane {

// Where a video plays from: the site, a saved copy, or nowhere while offline.
namespace PlaybackSource {

struct Local {
    std::string path;
    bool operator==(const Local&) const = default;
};
struct YouTube {
    bool operator==(const YouTube&) const = default;
};
struct OfflineUnavailable {
    bool operator==(const OfflineUnavailable&) const = default;
};
using Choice = std::variant<Local, YouTube, OfflineUnavailable>;

// A live stream always plays from the site.
Choice choose(std::string_view videoId, bool isLive, const LocalCopies& localCopies, bool online, bool prefersLocal);

}  // namespace PlaybackSource

}  // namespace telvane
