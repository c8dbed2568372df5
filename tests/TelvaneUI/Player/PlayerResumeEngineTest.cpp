#include <gtest/gtest.h>

#include "PlayerEngineRig.h"
#include "TelvaneCore/Player/PipMemoryStore.h"

namespace telvane::test {
namespace {

class PlayerResumeEngine : public StandInSiteSuite {};

constexpr auto resumeClip = "longResume1";

// An upload of the channel "alpha": a window that remembers where it was.
ChannelStatus uploadRow() {
    ChannelStatus row = playerRow("alpha", resumeClip);
    row.snapshot.publishedAt = Date{700000000};
    row.phase = StreamPhase::offline;
    return row;
}

TEST_F(PlayerResumeEngine, AClipReopenedStartsFromWhereTheViewerLeftIt) {
    EngineRig rig(origin(), state_.path());
    rig.player->setMemoryStore(PipMemoryStore(rig.state));
    rig.player->open(uploadRow(), PipOpenTrace::Source::tray);
    {
        PipSession& session = *rig.player->session(resumeClip);
        ASSERT_TRUE(waitUntil([&] { return session.reports().hasPlayed; }, 20000));
        // The viewer seeks ahead, then closes the window with its close button.
        EngineRig::run(session, QStringLiteral("document.querySelector('video').currentTime = 14"));
        ASSERT_TRUE(waitUntil([&] { return session.reports().resumeSeconds.value_or(0) >= 13.5; }, 10000));
        bool torn = false;
        QObject::connect(&session, &PipSession::tornDown, [&] { torn = true; });
        session.closeAfterPosition(PipClose::Reason::userX);
        ASSERT_TRUE(waitUntil([&] { return torn; }));
    }
    const auto remembered = PipMemoryStore(StateDirectory{state_.path()}).loadIfReadable();
    ASSERT_TRUE(remembered && remembered->contains("alpha"));
    EXPECT_EQ(remembered->at("alpha").resumeVideoId, resumeClip);
    const double kept = remembered->at("alpha").resumeSeconds.value_or(0);
    EXPECT_GE(kept, 14);

    rig.player->open(uploadRow(), PipOpenTrace::Source::tray);
    PipSession& again = *rig.player->session(resumeClip);
    // Sought once it played and landed there, however long a busy machine
    // takes to start it.
    EXPECT_TRUE(waitUntil([&] { return again.resume().state().seeks >= 1 && again.resume().state().landed; }, 60000));
    EXPECT_TRUE(EngineRig::waitForAnswer(
        again, QStringLiteral("document.querySelector('video').currentTime >= %1").arg(kept - 1), Json(true)));
    // Jumped there, not played there: nothing halfway to it was played.
    EXPECT_TRUE(EngineRig::waitForAnswer(again,
                                         QStringLiteral("(() => { const p = document.querySelector('video').played;"
                                                        " for (let i = 0; i < p.length; ++i)"
                                                        " if (p.start(i) <= %1 && p.end(i) >= %1) return false;"
                                                        " return true; })()")
                                             .arg(kept / 2),
                                         Json(true)));
}

}  // namespace
}  // namespace telvane::test
