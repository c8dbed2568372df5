/*
 * Tests PipCornerButtons, which lays out the row of corner controls over a picture-in-picture
 * window's content. From right to left the row holds a share button, a heart for the like state
 * and a chip for the live edge or a saved copy. cornerFor builds the buttons from a like report, a
 * like phase, a local flag, an upload-row flag and a content size. behindBy builds a live-edge
 * reading. The tables check that the heart's display, value and frame agree, cover the chip's
 * visibility, title, help, label and ink, and check the frames at 400x225 and at a narrower width.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Player/PipCornerButtons.h"
#include "TelvaneCore/Player/PipLocalBadge.h"

using namespace telvane;

namespace {

using LikePhase = PipLikeControl::Phase;

// Defaults to content of 400x225, which the frame arithmetic in the last test is based on.
PipCornerButtons cornerFor(PipLike report, LikePhase phase, bool isLocal = false, bool uploadRow = false,
                           Size content = {400, 225}) {
    PipCornerButtons buttons;
    buttons.content = content;
    buttons.isLocal = isLocal;
    buttons.uploadRow = uploadRow;
    // The heart reads both the site's report and the local phase; a local liked phase shows
    // "Liked" even when the site reports unavailable.
    buttons.like = PipLikeControl{report, phase};
    return buttons;
}

PipLiveEdge behindBy(double seconds) {
    PipLiveEdge edge;
    edge.behind = seconds;
    return edge;
}

TEST(PipCornerButtons, TheHeartShowsTheLikeStateOnlyWhereThereIsOne) {
    struct Case {
        const char* name;
        PipCornerButtons buttons;
        PipLikeDisplay display;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"not known yet", cornerFor(PipLike::unknown, LikePhase::watching), PipLikeDisplay::hidden, std::nullopt},
        {"unavailable", cornerFor(PipLike::unavailable, LikePhase::watching), PipLikeDisplay::hidden, std::nullopt},
        {"unavailable after a like", cornerFor(PipLike::unavailable, LikePhase::liked), PipLikeDisplay::filled, "Liked"},
        {"not liked", cornerFor(PipLike::off, LikePhase::watching), PipLikeDisplay::outlined, std::nullopt},
        {"liked on the site", cornerFor(PipLike::on, LikePhase::watching), PipLikeDisplay::filled, "Liked"},
        {"a saved copy", cornerFor(PipLike::on, LikePhase::liked, true), PipLikeDisplay::hidden, std::nullopt},
        {"too small for the row", cornerFor(PipLike::on, LikePhase::watching, false, false, {90, 60}),
         PipLikeDisplay::hidden, std::nullopt},
        {"no window",
         [] {
             PipCornerButtons b = cornerFor(PipLike::on, LikePhase::watching);
             // Removing the content hides the heart even when the video is liked.
             b.content.reset();
             return b;
         }(),
         PipLikeDisplay::hidden, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.buttons.likeDisplay(), c.display) << c.name;
        EXPECT_EQ(c.buttons.heartValue(), c.value) << c.name;
        // A heart frame exists exactly when the display is not hidden, so layout and display
        // cannot disagree.
        EXPECT_EQ(c.buttons.heartFrame().has_value(), c.display != PipLikeDisplay::hidden) << c.name;
    }
}

TEST(PipCornerButtons, TheChipFollowsTheLiveEdgeAndMarksASavedCopy) {
    struct Case {
        const char* name;
        PipCornerButtons buttons;
        bool shows;
        std::optional<std::string> title;
        std::optional<std::string> help;
        std::string_view label;
        RGBAColor ink;
    };
    // Builds a non-local, non-upload window with the given live-edge reading, so only the reading
    // changes between rows.
    auto live = [](PipLiveEdge edge) {
        PipCornerButtons b = cornerFor(PipLike::off, LikePhase::watching);
        b.liveEdge = edge;
        return b;
    };
    // edgeOnly marks a reading whose behind value is not used, so the title falls back to "BEHIND"
    // and not a count of seconds.
    auto edgeOnly = [] {
        PipLiveEdge edge = behindBy(30);
        edge.edgeOnly = true;
        return edge;
    };
    const std::string help(PipCornerButtons::jumpHelp);
    // Traced: 2 s behind counts as the edge and shows "LIVE" in the edge ink, while 12.4 s shows
    // as whole seconds, "−12s". An upload row hides the chip and its help even with a reading. A
    // saved copy shows "SAVED" with the local badge's note and the saved ink, even on an upload
    // row.
    const Case cases[] = {
        {"no reading yet", live(PipLiveEdge{}), false, std::nullopt, help, PipLiveEdge::label,
         PipCornerButtons::behindInk},
        {"at the edge", live(behindBy(2)), true, "LIVE", help, PipLiveEdge::label, PipCornerButtons::atEdgeInk},
        {"behind", live(behindBy(12.4)), true, "\u221212s", help, PipLiveEdge::label, PipCornerButtons::behindInk},
        {"behind, seconds unknown", live(edgeOnly()), true, "BEHIND", help, PipLiveEdge::label,
         PipCornerButtons::behindInk},
        {"an upload with readings",
         [] {
             PipCornerButtons b = cornerFor(PipLike::off, LikePhase::watching, false, true);
             b.liveEdge = behindBy(12);
             return b;
         }(),
         false, std::nullopt, std::nullopt, PipLiveEdge::label, PipCornerButtons::behindInk},
        {"a saved copy", cornerFor(PipLike::unknown, LikePhase::watching, true, true), true, "SAVED", std::nullopt,
         PipLocalBadge::note, PipCornerButtons::savedInk},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.buttons.chipShows(), c.shows) << c.name;
        EXPECT_EQ(c.buttons.chipTitle(), c.title) << c.name;
        EXPECT_EQ(c.buttons.chipHelp(), c.help) << c.name;
        EXPECT_EQ(c.buttons.chipLabel(), c.label) << c.name;
        // chipInk is static and takes the chip value, so the colour follows only the kind of chip.
        EXPECT_EQ(PipCornerButtons::chipInk(c.buttons.chip()), c.ink) << c.name;
    }
}

TEST(PipCornerButtons, TheRowSitsUnderTheChromeFromTheRightEdge) {
    PipCornerButtons buttons = cornerFor(PipLike::off, LikePhase::watching);
    buttons.liveEdge = behindBy(12);
    // Share at the right, 12 under the 36-point chrome; the heart, then the chip, to its left.
    EXPECT_EQ(buttons.heartFrame(), (Rect{400 - 12 - 36 - 8 - 36, 48, 36, 32}));
    EXPECT_EQ(buttons.chipFrame(), (Rect{400 - 12 - 36 - 8 - 36 - 8 - 54, 48, 54, 32}));
    // Too narrow for all three: the heart goes first, the chip stays.
    buttons.content = Size{180, 120};
    EXPECT_EQ(buttons.heartFrame(), std::nullopt);
    EXPECT_TRUE(buttons.chipShows());
}

}  // namespace
