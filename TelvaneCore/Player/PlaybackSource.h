#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Player/LocalCopies.h"
#include "TelvaneCore/Player/PipLocalPlayback.h"
#include "TelvaneCore/Support/Date.h"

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

// The saved copy a window switching to the snapshot's video plays instead of
// the site, staged in `downloadsFolder` (the folder the save setting names
// now, so a copy in a chosen folder is staged where it lies); nothing for a
// snapshot without a video, a live one, or when the choice is not a copy.
[[nodiscard]] std::optional<PipLocalPlayback> localPlayback(const LiveSnapshot& snapshot, Date now,
                                                            const LocalCopies& localCopies, bool online,
                                                            bool prefersLocal, std::string_view downloadsFolder);

}  // namespace PlaybackSource

}  // namespace telvane
