#include "TelvaneCore/Player/PipLocalBadge.h"

namespace telvane::PipLocalBadge {

PipLiveChip chip(bool isLocal, bool isUploadRow, PipLiveChip edge) {
    if (isLocal) return PipLiveChip::saved();
    if (isUploadRow) return PipLiveChip::hidden();
    return edge;
}

std::string handleText(std::string_view handle, bool isLocal) {
    if (!isLocal) return std::string(handle);
    // Spaces and tabs only: a line break stays part of the handle.
    const std::size_t first = handle.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::string(note);
    const std::size_t last = handle.find_last_not_of(" \t");
    return std::string(handle.substr(first, last - first + 1)) + " \u00B7 " + std::string(note);
}

}  // namespace telvane::PipLocalBadge
