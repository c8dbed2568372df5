#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Saves/DownloadState.h"

namespace telvane {

// How a video's save button looks: the symbol it shows, its help text and
// the progress it draws (none: no progress drawn).
struct SaveChipLook {
    std::string glyph;
    std::string help;
    std::optional<double> progress;

    bool operator==(const SaveChipLook&) const = default;
};

// The save button's look for each state of a save, and the short texts
// around it.
namespace SaveChip {

inline constexpr std::string_view idleGlyph = "arrow.down.circle";
inline constexpr std::string_view runningGlyph = "circle.dotted";
inline constexpr std::string_view savedGlyph = "arrow.down.circle.fill";
inline constexpr std::string_view failedGlyph = "exclamationmark.circle";

// `enabled` is false for a video that cannot be saved (a live stream).
SaveChipLook look(const DownloadState& state, bool hasLocalCopy, bool enabled);
// The help text while saving: the whole percentage when the progress is known.
std::string runningHelp(std::optional<double> progress);
// The progress clamped to 0...1; none for none or a value that is not finite.
[[nodiscard]] std::optional<double> drawable(std::optional<double> progress);
// A failure reason on one line of at most 200 characters, ending in a full stop.
std::string oneLine(std::string_view reason);
// "Saved", with the file's name when the path gives one.
std::string savedNote(const std::optional<std::string>& path);

}  // namespace SaveChip

}  // namespace telvane
