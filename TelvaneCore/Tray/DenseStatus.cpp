/*
 * Turns a card's pill into the dense card's status word and ink, the washed-out tint of an
 * unconfirmed live thumbnail, and the pager's spoken name.
 */
#include "TelvaneCore/Tray/DenseStatus.h"

#include "TelvaneCore/Support/Text.h"

namespace telvane {

DenseStatus DenseStatus::of(const ChannelCardState::Pill& pill) {
    using Kind = ChannelCardState::Pill::Kind;
    // Badges and last seen are settled by the pill's kind alone; only a status pill goes on to its
    // tone.
    switch (pill.kind) {
        case Kind::historyBadge:
        case Kind::uploadBadge: return {text::lowercased(pill.badge), Ink::accent};
        case Kind::lastSeen: return {"LAST SEEN", Ink::lastSeen};
        case Kind::status: break;
    }
    switch (pill.status.tone) {
        case CardStatusWord::Tone::live: return {pill.status.word, Ink::live};
        case CardStatusWord::Tone::accent: return {pill.status.word, Ink::accent};
        case CardStatusWord::Tone::quiet: break;
    }
    // A quiet tone takes the last-seen ink.
    return {pill.status.word, Ink::lastSeen};
}

DenseStatus::ThumbTint DenseStatus::thumbTint(const ChannelCardState::Pill& pill) {
    // Only last seen is tinted; every other pill keeps the default full saturation and zero
    // brightness shift.
    if (pill.kind == ChannelCardState::Pill::Kind::lastSeen) return {0.35, -0.2};
    return {};
}

std::string DenseStatus::pagerAccessibleName(std::size_t shownIndex, std::size_t streamCount) {
    // The index is 0-based, so shownIndex 1 of 3 streams reads "Next stream, 2 of 3".
    return "Next stream, " + std::to_string(shownIndex + 1) + " of " + std::to_string(streamCount);
}

}  // namespace telvane
