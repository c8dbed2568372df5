/*
 * Stacks the speaker glyph above the label as one vertically centred group; a size whose width or
 * height is not positive gives no layout.
 */
#include "TelvaneCore/Player/PipAudioOnlyCover.h"

#include <algorithm>

namespace telvane::PipAudioOnlyCover {

std::optional<Layout> layout(Size cover, double textHeight) {
    if (!(cover.width > 0) || !(cover.height > 0)) return std::nullopt;
    // With a height of 200 and text 14, the glyph bottom is at 99 and the label spans 75 to 89, so
    // the group is centred on 100.
    const double glyphBottom = (cover.height + textHeight + 36) / 2 - glyphHeight;
    return Layout{{0, glyphBottom, cover.width, glyphHeight},
                  {textInset, glyphBottom - gap - textHeight, std::max(cover.width - 2 * textInset, 0.0), textHeight}};
}

}  // namespace telvane::PipAudioOnlyCover
