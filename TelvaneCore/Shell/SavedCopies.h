#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/WatchHistory.h"
#include "TelvaneCore/Player/LocalCopies.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// What the application makes of a scan of the downloads folder: the local
// copies index, and the watch-history entries of copies saved lately.
namespace SavedCopies {

// Saves this recent become history entries.
inline constexpr double recentWindow = 86400;

// The index of `folder`; the empty index (no root) when the folder cannot
// be opened. Blocking: run it off the GUI thread.
LocalCopies read(const std::string& folder);

// The history entry of one saved video, from the panel's row of its channel
// when there is one, else from the file's own name and folder.
WatchHistory::Entry finishedSave(std::string_view videoId, const ChannelStatus* status, std::string_view title,
                                 const std::optional<std::string>& path, Date savedAt,
                                 std::string_view downloadsFolder);

// The entries of saves of the last day that the history does not hold yet,
// newest first.
std::vector<WatchHistory::Entry> recentSaveEntries(const LocalCopies& copies, const WatchHistory& history,
                                                   const std::vector<ChannelStatus>& rows, Date now,
                                                   std::string_view downloadsFolder);

}  // namespace SavedCopies

}  // namespace telvane
