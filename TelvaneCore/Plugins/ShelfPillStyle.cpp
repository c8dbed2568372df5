/*
 * Maps a pill's emphasis and an item's tone to palette colours, and derives the strip's slot
 * contents, help text, pointer capture and pulse from a list of pills. Every function here depends
 * only on its arguments and keeps no state. takesMouse builds on statsHelp, and both rest on
 * hasKind's scan for any pill of a given kind.
 */
#include "TelvaneCore/Plugins/ShelfPillStyle.h"

#include <algorithm>

namespace telvane::ShelfPillStyle {

Colors colors(ShelfPill::Emphasis emphasis, const ThemePalette& palette) {
    Colors out;
    const bool paid = emphasis == ShelfPill::Emphasis::superChat;
    out.bed = paid ? palette.accentWash : palette.raised;
    // The paid edge is the accent at 45% of its own alpha, so an accent with alpha 1 strokes at
    // 0.45; every other emphasis takes a palette wash.
    out.edge = paid ? palette.accent.withAlpha(palette.accent.alpha * 0.45) : palette.wash(0.048, 0.08);
    out.dot = palette.live;
    out.ringTrack = palette.wash(0.072, 0.12);
    out.ringFill = palette.accent;
    return out;
}

RGBAColor tone(PipShelfItem::Tone tone, const ThemePalette& palette) {
    using T = PipShelfItem::Tone;
    switch (tone) {
        case T::value: return palette.textPrimary;
        case T::key: return palette.textDim;
        case T::live: return palette.live;
        case T::accent: return palette.accent;
        case T::muted: return palette.textSecondary;
        case T::good: return palette.goodNS;
        case T::thin: return palette.thinNS;
        case T::starved: return palette.starvedNS;
    }
    // Reached only for a value outside the listed enumerators; it falls back to the primary text
    // colour.
    return palette.textPrimary;
}

Slots firstOfEachKind(const std::vector<ShelfPill>& pills) {
    Slots out;
    for (const auto& pill : pills) {
        // Any kind other than stats or ticker lands in the clock slot.
        auto& slot = pill.kind == ShelfPill::Kind::stats    ? out.stats
                     : pill.kind == ShelfPill::Kind::ticker ? out.ticker
                                                            : out.clock;
        // Keeps the first pill of each kind; later pills of the same kind are ignored.
        if (!slot) slot = pill;
    }
    return out;
}

namespace {

bool hasKind(const std::vector<ShelfPill>& pills, ShelfPill::Kind kind) {
    return std::ranges::any_of(pills, [kind](const ShelfPill& pill) { return pill.kind == kind; });
}

}  // namespace

std::optional<std::string> statsHelp(const std::vector<ShelfPill>& pills, std::optional<std::string> help) {
    if (!hasKind(pills, ShelfPill::Kind::stats)) return std::nullopt;
    return help;
}

bool takesMouse(const std::vector<ShelfPill>& pills, const std::optional<std::string>& help) {
    return hasKind(pills, ShelfPill::Kind::clock) || statsHelp(pills, help).has_value();
}

bool pulses(std::optional<ShelfPill::Emphasis> before, ShelfPill::Emphasis now) {
    // A missing previous emphasis differs from fading, so a pill first shown as fading pulses; a
    // pill that stays fading does not pulse again.
    return now == ShelfPill::Emphasis::fading && before != ShelfPill::Emphasis::fading;
}

}  // namespace telvane::ShelfPillStyle
