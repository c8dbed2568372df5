/*
 * Checks DenseStatus and DenseActions, which build the compact form of a card. DenseStatus::of
 * maps a card pill to a short word and an ink, thumbTint picks the thumbnail tint from the pill
 * kind, and pagerAccessibleName names the pager position. DenseActions lists the action buttons in
 * a fixed order and gives each one's face.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "TelvaneCore/Tray/DenseAction.h"
#include "TelvaneCore/Tray/DenseStatus.h"

using namespace telvane;

namespace {

using PillKind = ChannelCardState::Pill::Kind;
using Tone = CardStatusWord::Tone;
using Ink = DenseStatus::Ink;

// Fills both the badge and the status word, so each case shows which of the two DenseStatus reads
// for a given kind.
ChannelCardState::Pill densePill(PillKind kind, std::string badge, std::string word, Tone tone) {
    ChannelCardState::Pill pill;
    pill.kind = kind;
    pill.badge = std::move(badge);
    pill.status = {std::move(word), tone};
    return pill;
}

}  // namespace

TEST(DenseStatus, WordAndInkByPill) {
    struct Case {
        const char* what;
        ChannelCardState::Pill pill;
        DenseStatus status;
    };
    // For status pills the word passes through unchanged; live tone gives live ink, accent gives
    // accent, and quiet gives last-seen ink. A lastSeen pill gives "LAST SEEN" whatever its word.
    // Badge pills give their badge lowercased, non-ASCII letters included, in accent ink.
    const Case cases[] = {
        {"confirmed live", densePill(PillKind::status, "", "LIVE", Tone::live), {"LIVE", Ink::live}},
        {"countdown kept as written",
         densePill(PillKind::status, "", "in 1h 30m", Tone::accent),
         {"in 1h 30m", Ink::accent}},
        {"upcoming without a start", densePill(PillKind::status, "", "soon", Tone::accent), {"soon", Ink::accent}},
        {"ended", densePill(PillKind::status, "", "ENDED", Tone::quiet), {"ENDED", Ink::lastSeen}},
        {"offline", densePill(PillKind::status, "", "IDLE", Tone::quiet), {"IDLE", Ink::lastSeen}},
        {"live, not confirmed, wins over the word",
         densePill(PillKind::lastSeen, "", "LIVE", Tone::live),
         {"LAST SEEN", Ink::lastSeen}},
        {"upload badge lower-cased",
         densePill(PillKind::uploadBadge, "3D AGO", "IDLE", Tone::quiet),
         {"3d ago", Ink::accent}},
        {"history badge lower-cased, beyond ASCII",
         densePill(PillKind::historyBadge, "WATCHED ÉTÉ", "ENDED", Tone::quiet),
         {"watched été", Ink::accent}},
    };
    for (const auto& c : cases) EXPECT_EQ(DenseStatus::of(c.pill), c.status) << c.what;
}

TEST(DenseStatus, OnlyTheUnconfirmedLiveThumbnailIsWashedOut) {
    // Every pill carries a LIVE word, so only the kind differs. lastSeen gets {0.35, -0.2}, and
    // each other kind gets {1, 0}.
    for (const PillKind kind : {PillKind::status, PillKind::uploadBadge, PillKind::historyBadge, PillKind::lastSeen}) {
        const auto tint = DenseStatus::thumbTint(densePill(kind, "", "LIVE", Tone::live));
        const DenseStatus::ThumbTint expected =
            kind == PillKind::lastSeen ? DenseStatus::ThumbTint{0.35, -0.2} : DenseStatus::ThumbTint{1, 0};
        EXPECT_EQ(tint, expected) << static_cast<int>(kind);
    }
}

TEST(DenseStatus, PagerNamesTheShownStreamCountingFromOne) {
    // The index is zero-based and shown plus one: index 11 of 12 reads "12 of 12".
    EXPECT_EQ(DenseStatus::pagerAccessibleName(0, 3), "Next stream, 1 of 3");
    EXPECT_EQ(DenseStatus::pagerAccessibleName(11, 12), "Next stream, 12 of 12");
}

TEST(DenseAction, OnlyWatchIsAccentAndEachActsForItsOwnChip) {
    struct Case {
        DenseAction action;
        CardChip chip;
        const char* symbol;
        const char* label;
        const char* help;
        bool accent;
    };
    const Case cases[] = {
        {DenseAction::watch, CardChip::watch, "play.fill", "Watch", "Watch on YouTube", true},
        {DenseAction::pip, CardChip::pip, "pip", "PiP", "Open in a PiP", false},
        {DenseAction::tweet, CardChip::tweet, "arrow.up.right", "Tweet", "Draft a post on X", false},
    };
    // The list must hold exactly the three checked actions, in the order watch, pip, tweet.
    ASSERT_EQ(DenseActions::all.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(DenseActions::all[i], c.action) << "in order watch, pip, tweet";
        const auto face = DenseActions::face(c.action);
        EXPECT_EQ(face.chip, c.chip) << c.label;
        EXPECT_EQ(face.symbol, c.symbol) << c.label;
        EXPECT_EQ(face.label, c.label);
        EXPECT_EQ(face.help, c.help) << c.label;
        // Only watch is the accent action.
        EXPECT_EQ(face.accent, c.accent) << c.label;
    }
}
