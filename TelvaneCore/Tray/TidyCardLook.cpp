/*
 * Builds the tidy card's pills. statusPill picks the text, mark and colours from the pill's kind
 * and status tone. The constructor adds a SHORTS pill in a shorts section and a position pill
 * whenever StreamPager shows arrows, and takes caughtUp from QuietCardLook for compact cards only.
 */
#include "TelvaneCore/Tray/TidyCardLook.h"

#include "TelvaneCore/Tray/QuietCardLook.h"
#include "TelvaneCore/Tray/StreamPager.h"

namespace telvane {

namespace {

TidyPillLook tidyPill(std::string text, TidyPillLook::Mark mark, bool glows, RGBAColor ink, RGBAColor bed,
                      const ThemePalette& palette, std::string tooltip = {}) {
    // The constant inks and beds equal ember's role values; for example, liveInk is ember's live
    // and countBed is its ground at 0.72. palette.ink therefore turns each into the same role of
    // the current theme.
    return {std::move(text), mark, glows, palette.ink(ink), palette.ink(bed), std::move(tooltip)};
}

}  // namespace

TidyCardLook::TidyCardLook(const ChannelCardState& card, GroupMode sectionMode, const std::vector<ChannelGroup>& groups,
                           const TrayStyle& style, const ThemePalette& palette)
    : status(statusPill(card.pill, style, palette)),
      caughtUp(card.compact && QuietCardLook::showsCaughtUp(card.row, groups)) {
    using Mark = TidyPillLook::Mark;
    if (sectionMode == GroupMode::shorts) shorts = tidyPill("SHORTS", Mark::none, false, shortsInk, shortsBed, palette);
    // Two or more streams get the count pill, and a single stream gets none.
    if (StreamPager::showsArrows(card.streams.size())) {
        count = tidyPill(card.positionLabel, Mark::none, false, countInk, countBed, palette);
    }
}

TidyPillLook TidyCardLook::statusPill(const ChannelCardState::Pill& pill, const TrayStyle& style,
                                      const ThemePalette& palette) {
    using Kind = ChannelCardState::Pill::Kind;
    using Mark = TidyPillLook::Mark;
    switch (pill.kind) {
        case Kind::historyBadge:
        case Kind::uploadBadge: return tidyPill(pill.badge, Mark::play, false, accentInk, accentBed, palette);
        case Kind::lastSeen:
            return tidyPill(QuietCardLook::lastSeenWord, Mark::dot, false, style.lastSeenInk, quietBed, palette,
                            QuietCardLook::lastSeenHelp);
        // Only status pills fall through to the tone switch. The quiet tone, and any tone not
        // listed, takes the quiet bed with the style's last-seen ink.
        case Kind::status: break;
    }
    switch (pill.status.tone) {
        case CardStatusWord::Tone::live:
            return tidyPill(pill.status.shouted(), Mark::dot, true, liveInk, liveBed, palette);
        case CardStatusWord::Tone::accent:
            return tidyPill(pill.status.shouted(), Mark::dot, false, accentInk, accentBed, palette);
        case CardStatusWord::Tone::quiet: break;
    }
    return tidyPill(pill.status.shouted(), Mark::dot, false, style.lastSeenInk, quietBed, palette);
}

}  // namespace telvane
