#pragma once

#include <optional>

#include "TelvaneCore/Model/Geometry.h"

namespace telvane {

// Where the audio-only cover puts its speaker and the channel's name: one
// group centred in the picture, the symbol across the full width, the text
// inset 12 each side, 10 between. Rectangles are y-up within the cover.
namespace PipAudioOnlyCover {

inline constexpr double glyphHeight = 26;
inline constexpr double textInset = 12;
inline constexpr double gap = 10;
inline constexpr double textPointSize = 12;
inline constexpr double inkAlpha = 0.28;

struct Layout {
    Rect glyph;
    Rect label;
    bool operator==(const Layout&) const = default;
};

// None for an empty size: the views stay where they were.
[[nodiscard]] std::optional<Layout> layout(Size cover, double textHeight);

}  // namespace PipAudioOnlyCover

}  // namespace telvane
