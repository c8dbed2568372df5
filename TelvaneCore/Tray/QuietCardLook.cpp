/*
 * Computes the quiet card's extras from the shared card state. The constructor fills each field in
 * declaration order, and titleInk reads unconfirmed, which is set before it. The static helpers,
 * also usable alone, choose the status word and its ink, the count line, the counter, the muted
 * thumbnail pixel and the caught-up note. Inks are picked as constants and mapped through the
 * palette.
 */
#include "TelvaneCore/Tray/QuietCardLook.h"

#include <algorithm>

#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Tray/StreamPager.h"
#include "TelvaneCore/Tray/TrayStyle.h"

namespace telvane {

// Field order matters: unconfirmed must stay declared before titleInk, which reads it during
// initialisation.
QuietCardLook::QuietCardLook(const ChannelCardState& card, GroupMode sectionMode,
                             const std::vector<ChannelGroup>& groups, const ThemePalette& palette)
    : status(statusWord(card.pill, palette)),
      unconfirmed(card.pill.kind == ChannelCardState::Pill::Kind::lastSeen),
      titleInk(palette.ink(unconfirmed ? soft : cream)),
      countLine(countLineText(card.streams.size(), card.unseenBadge, sectionMode == GroupMode::shorts)),
      countLineInk(palette.ink(countInk)),
      showsCounter(StreamPager::showsArrows(card.streams.size())),
      counter(counterText(card.shownIndex, card.streams.size(), card.unseenBadge)),
      caughtUp(card.compact && showsCaughtUp(card.row, groups)) {}

QuietCardLook::StatusWord QuietCardLook::statusWord(const ChannelCardState::Pill& pill, const ThemePalette& palette) {
    using Kind = ChannelCardState::Pill::Kind;
    // The preset's, not the panel's themed style: mapped once, here.
    const RGBAColor quietInk = TrayStyle::quiet().lastSeenInk;
    const auto made = [&](std::string word, RGBAColor ink, bool isLive, std::string help = {}) {
        // heavy compares the unmapped ink, so only liveRed and amber words are heavy, whatever the
        // palette maps them to.
        return StatusWord{std::move(word), palette.ink(ink), isLive, ink == liveRed || ink == amber, std::move(help)};
    };
    switch (pill.kind) {
        case Kind::historyBadge:
        // Both badge kinds show the badge text itself in amber.
        case Kind::uploadBadge: return made(pill.badge, amber, false);
        case Kind::lastSeen: return made(lastSeenWord, quietInk, false, lastSeenHelp);
        case Kind::status: break;
    }
    switch (pill.status.tone) {
        case CardStatusWord::Tone::live: return made(pill.status.shouted(), liveRed, true);
        case CardStatusWord::Tone::accent: return made(pill.status.shouted(), amber, false);
        case CardStatusWord::Tone::quiet: break;
    }
    // The quiet tone falls through the switch and shares the last-seen ink.
    return made(pill.status.shouted(), quietInk, false);
}

std::optional<std::string> QuietCardLook::countLineText(std::size_t streams, const std::optional<std::string>& badge,
                                                        bool isShorts) {
    std::vector<std::string> parts;
    if (isShorts) parts.emplace_back("Shorts");
    if (badge) {
        // A badge wins over the stream count, and a single stream without a badge adds nothing.
        // Shorts with 3 streams give "Shorts · 3 streams"; one plain stream gives none.
        parts.push_back(text::lowercased(*badge));
    } else if (streams >= 2) {
        parts.push_back(std::to_string(streams) + " streams");
    }
    if (parts.empty()) return std::nullopt;
    std::string line = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) line += " \u00B7 " + parts[i];
    return line;
}

std::string QuietCardLook::counterText(std::size_t index, std::size_t count, const std::optional<std::string>& badge) {
    if (badge) return *badge;
    // index is zero-based: 0 of 3 reads "1 / 3".
    return std::to_string(index + 1) + " / " + std::to_string(count);
}

RGBAColor QuietCardLook::muted(const RGBAColor& pixel) {
    // Example: pure red (1, 0, 0) has luma 0.2126. Red becomes 0.2126 + 0.35 × 0.7874 − 0.08 ≈
    // 0.408, and green and blue ≈ 0.058.
    const double luma = 0.2126 * pixel.red + 0.7152 * pixel.green + 0.0722 * pixel.blue;
    const auto tone = [&](double c) {
        return std::clamp(luma + unconfirmedSaturation * (c - luma) + unconfirmedBrightness, 0.0, 1.0);
    };
    return {tone(pixel.red), tone(pixel.green), tone(pixel.blue), pixel.alpha};
}

bool QuietCardLook::showsCaughtUp(const ChannelStatus& row, const std::vector<ChannelGroup>& groups) {
    // The row's own group mode is resolved against the given groups, not the section it is shown
    // in.
    return ChannelGroup::modeFor(row.channel.groupId, groups) != GroupMode::liveStreams;
}

}  // namespace telvane
