/*
 * Checks PipPrefsDelta::between, which compares a stored prefs record with the window's current
 * one and keeps only what differs, and applied, which merges a delta onto a record or onto the
 * defaults. Against no record at all, every present field is carried. The resume id, seconds and
 * stamp travel together and take the given time when the record has no stamp of its own. A value
 * the window lacks never erases a stored one, and merging clamps volume, chat width, rate and
 * resume position, and drops a quality off the ladder.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Player/PipPrefsDelta.h"

using namespace telvane;

namespace {

// The fixed time that between stamps onto resume changes whose record has no stamp of its own.
const Date pipPrefsDeltaNow{800000000};

// A record with every optional field set, used as both the old and the new side so that a single
// edited field stands out.
PipPrefs full() {
    return PipPrefs(70, true, PipRect{1, 2, 400, 225}, true, 500.0, 1.5, "hd1080", true, false, "vid12345", 42.0);
}

}  // namespace

TEST(PipPrefsDelta, AgainstNoRecordCarriesEverythingPresent) {
    const auto delta = PipPrefsDelta::between(std::nullopt, PipPrefs(50, false), pipPrefsDeltaNow);
    EXPECT_EQ(delta, (PipPrefsDelta{.volume = 50, .pinned = false}));

    const auto all = PipPrefsDelta::between(std::nullopt, full(), pipPrefsDeltaNow);
    EXPECT_EQ(all.frame, (PipRect{1, 2, 400, 225}));
    EXPECT_EQ(all.quality, "hd1080");
    EXPECT_EQ(all.resumeVideoId, "vid12345");
    EXPECT_EQ(all.resumeUpdatedAt, pipPrefsDeltaNow);
    EXPECT_EQ(all.applied(std::nullopt).resumeUpdatedAt, pipPrefsDeltaNow);
}

TEST(PipPrefsDelta, SameRecordGivesNothing) { EXPECT_TRUE(PipPrefsDelta::between(full(), full(), pipPrefsDeltaNow).isEmpty()); }

// Moving only the seconds still carries the video id and a stamp, so a reader never pairs a
// position with the wrong video. A record's own stamp beats the current time, and a record with no
// seconds carries nothing even when its video id changed.
TEST(PipPrefsDelta, ResumePositionMovesAsOneUnit) {
    PipPrefs moved = full();
    moved.resumeSeconds = 43.0;
    EXPECT_EQ(PipPrefsDelta::between(full(), moved, pipPrefsDeltaNow),
              (PipPrefsDelta{.resumeVideoId = "vid12345", .resumeSeconds = 43.0, .resumeUpdatedAt = pipPrefsDeltaNow}));

    PipPrefs stamped = moved;
    stamped.resumeUpdatedAt = Date{5};
    EXPECT_EQ(PipPrefsDelta::between(full(), stamped, pipPrefsDeltaNow).resumeUpdatedAt, Date{5});

    PipPrefs noSeconds = full();
    noSeconds.resumeSeconds.reset();
    noSeconds.resumeVideoId = "other123";
    EXPECT_TRUE(PipPrefsDelta::between(full(), noSeconds, pipPrefsDeltaNow).isEmpty());
}

// The frame went missing rather than changing, so the delta stays empty and merging it keeps the
// stored frame.
TEST(PipPrefsDelta, AValueTheWindowLacksIsNeverRemoved) {
    PipPrefs pinned = full();
    pinned.frame.reset();  // a pinned window reports no frame
    const auto delta = PipPrefsDelta::between(full(), pinned, pipPrefsDeltaNow);
    EXPECT_TRUE(delta.isEmpty());
    EXPECT_EQ(delta.applied(full()).frame, full().frame);
}

// Merging onto no record starts from volume 100, unpinned and no frame, then sets only what the
// delta carries.
TEST(PipPrefsDelta, MergeOntoNothingStartsFromTheDefaults) {
    const PipPrefs merged = PipPrefsDelta{.chatOpen = true}.applied(std::nullopt);
    EXPECT_EQ(merged, PipPrefs(100, false, std::nullopt, true));
}

// 400 comes back as 100, 9000 as 720 and 0.0001 as 0.25, and -5 as 0, so every merged record stays
// within the ranges the player accepts.
TEST(PipPrefsDelta, MergeClampsVolumeWidthAndRate) {
    const PipPrefs merged = PipPrefsDelta{.volume = 400, .chatWidth = 9000, .playbackRate = 0.0001}.applied(full());
    EXPECT_EQ(merged.volume, 100);
    EXPECT_EQ(merged.chatWidth, 720);
    EXPECT_EQ(merged.playbackRate, 0.25);
    EXPECT_EQ(merged.quality, "hd1080");
    EXPECT_EQ(PipPrefsDelta{.volume = -5}.applied(std::nullopt).volume, 0);
    // A quality off the ladder leaves the remembered one; a position stays within 0 and a week.
    const PipPrefs far = PipPrefsDelta{.quality = "hd9999", .resumeSeconds = 1e300}.applied(full());
    EXPECT_EQ(far.quality, "hd1080");
    EXPECT_EQ(far.resumeSeconds, PipPrefs::maxResumeSeconds);
    EXPECT_EQ(PipPrefsDelta{.resumeSeconds = -1}.applied(full()).resumeSeconds, 0);
}
