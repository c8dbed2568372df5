/*
 * Tests PipPrefsSaver, which reads the window through a callback, turns it into a PipPrefs record
 * and hands only the changes since the last hand-on to onPrefsChanged. schedule debounces through
 * the scheduler and fires after a quiet spell, snapshot compares and hands on at once, flush saves
 * now and drops the pending save, and destroying the saver cancels a save still waiting. A pinned
 * window records no frame, and a window filling the screen records the frame it had before.
 */
#include "TelvaneCore/Player/PipPrefsSaver.h"

#include <gtest/gtest.h>

#include <vector>

#include "FakeScheduler.h"

namespace telvane {
namespace {

// The callback captures this, so each save reads the window field as the test has just set it.
class PrefsSaverRig {
public:
    test::FakeScheduler clock;
    PipPrefsSaver::Window window;
    std::vector<PipPrefsDelta> handedOn;
    PipPrefsSaver saver{clock, [this] { return window; }};

    PrefsSaverRig() {
        saver.onPrefsChanged = [this](const PipPrefsDelta& delta) { handedOn.push_back(delta); };
    }
};

// The recorded frame is the restore frame when one exists, otherwise the current frame; a pinned
// window or one with no frame records none, and the record never carries a resume stamp.
TEST(PipPrefsSaver, TheRecordsFrame) {
    const PipRect panel{10, 20, 480, 270};
    const PipRect before{30, 40, 640, 360};
    struct Case {
        const char* name;
        bool pinned;
        std::optional<PipRect> frame;
        std::optional<PipRect> restore;
        std::optional<PipRect> expected;
    };
    const Case cases[] = {
        {"a free window remembers its frame", false, panel, std::nullopt, panel},
        {"a pinned window remembers none", true, panel, std::nullopt, std::nullopt},
        {"filling the screen remembers the frame before", false, panel, before, before},
        {"pinned while filling the screen: none", true, panel, before, std::nullopt},
        {"no window yet: none", false, std::nullopt, before, std::nullopt},
    };
    for (const auto& c : cases) {
        PipPrefsSaver::Window w;
        w.pinned = c.pinned;
        w.frame = c.frame;
        w.restoreFrame = c.restore;
        const PipPrefs record = PipPrefsSaver::record(w);
        EXPECT_EQ(record.frame, c.expected) << c.name;
        EXPECT_EQ(record.pinned, c.pinned) << c.name;
        EXPECT_FALSE(record.resumeUpdatedAt) << c.name;
    }
}

// The second schedule at 0.3 s restarts the wait: nothing is handed on at 0.79 s, and one save
// holding the later volume 30 arrives at 0.8 s, 0.5 s after the last call.
TEST(PipPrefsSaver, ChangesCloseTogetherMakeOneSaveAfterTheLast) {
    PrefsSaverRig rig;
    rig.window.volume = 40;
    rig.saver.schedule();
    rig.clock.advance(0.3);
    rig.window.volume = 30;
    rig.saver.schedule();
    rig.clock.advance(0.49);
    EXPECT_TRUE(rig.handedOn.empty());
    rig.clock.advance(0.01);
    ASSERT_EQ(rig.handedOn.size(), 1u);
    EXPECT_EQ(rig.handedOn[0].volume, 30);
    EXPECT_FALSE(rig.saver.pending());
}

// The first snapshot is compared with no record, so it carries every field that is set; an
// identical second snapshot makes an empty delta and calls nothing.
TEST(PipPrefsSaver, HandsOnOnlyWhatChanged) {
    PrefsSaverRig rig;
    rig.window.volume = 70;
    rig.window.audioOnly = true;
    rig.saver.snapshot();
    ASSERT_EQ(rig.handedOn.size(), 1u);
    // The first hand-on carries every field that is set.
    EXPECT_EQ(rig.handedOn[0].volume, 70);
    EXPECT_EQ(rig.handedOn[0].pinned, false);
    EXPECT_EQ(rig.handedOn[0].audioOnly, true);

    rig.saver.snapshot();
    EXPECT_EQ(rig.handedOn.size(), 1u) << "an empty delta hands on nothing";

    rig.window.frame = PipRect{1, 2, 480, 270};
    rig.saver.snapshot();
    ASSERT_EQ(rig.handedOn.size(), 2u);
    PipPrefsDelta only;
    only.frame = PipRect{1, 2, 480, 270};
    EXPECT_EQ(rig.handedOn[1], only);
}

// After flush the scheduler has no task left, so advancing the clock brings no second save.
TEST(PipPrefsSaver, AFlushSavesAtOnceAndDropsThePendingSave) {
    PrefsSaverRig rig;
    rig.window.volume = 20;
    rig.saver.schedule();
    rig.saver.flush();
    ASSERT_EQ(rig.handedOn.size(), 1u);
    EXPECT_EQ(rig.clock.pending(), 0u);
    rig.clock.advance(1);
    EXPECT_EQ(rig.handedOn.size(), 1u);
}

// The saver is destroyed at the end of the block before its timer is due, and the later advance
// must not call into it.
TEST(PipPrefsSaver, APendingSaveDiesWithItsWindow) {
    test::FakeScheduler clock;
    int saves = 0;
    {
        PipPrefsSaver saver(clock, [] { return PipPrefsSaver::Window{}; });
        saver.onPrefsChanged = [&](const PipPrefsDelta&) { ++saves; };
        saver.schedule();
    }
    clock.advance(1);
    EXPECT_EQ(saves, 0);
}

}  // namespace
}  // namespace telvane
