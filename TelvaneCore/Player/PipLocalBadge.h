#pragma once

#include <string>
#include <string_view>

#include "TelvaneCore/Player/PipLiveChip.h"
#include "TelvaneCore/Support/PlatformTexts.h"

namespace telvane {

// What a window that plays a saved file shows instead of the live chip, and
// the note beside its title.
namespace PipLocalBadge {

inline constexpr std::string_view note = PlatformTexts::onThisComputer;

// `saved` for a saved file; hidden for an upload row; else the edge chip.
PipLiveChip chip(bool isLocal, bool isUploadRow, PipLiveChip edge);

// The handle unchanged when not local; else "<handle> · <note>", the handle
// trimmed of spaces and tabs only, or the note alone for a blank handle.
std::string handleText(std::string_view handle, bool isLocal);

}  // namespace PipLocalBadge

}  // namespace telvane
