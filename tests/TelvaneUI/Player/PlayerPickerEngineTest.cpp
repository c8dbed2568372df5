#include <gtest/gtest.h>

#include <QLabel>

#include "PlayerEngineRig.h"
#include "TelvaneUI/Player/PickerTileView.h"
#include "TelvaneUI/Player/PipStreamPickerOverlay.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"

namespace telvane::test {
namespace {

class PlayerPickerEngine : public StandInSiteSuite {
protected:
    // Counts the site's recorded requests for one video's watch page: the path must be /watch and
    // the query exactly "v=" and the id, so a query carrying further parameters is not counted.
    static int watchLoads(const std::string& videoId) {
        int count = 0;
        for (const auto& r : site_->requests()) {
            if (r.path == "/watch" && r.query == "v=" + videoId) ++count;
        }
        return count;
    }
};

TEST_F(PlayerPickerEngine, PickingTheOtherStreamSwitchesInPlace) {
    LogCapture log;
    EngineRig rig(origin(), state_.path());
    rig.player->open(liveStreamsOf({"pickStream1", "pickStream2"}), PipOpenTrace::Source::tray);
    PipSession* session = rig.player->session("pickStream1");
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(waitUntil([&] { return session->opening().revealed(); }, 20000));
    // Two tiles need more than the smallest window.
    session->window()->resize(640, 360);
    session->children()->setChromeShown(true);
    EXPECT_TRUE(session->state().offersStreamPicker());

    session->toggleStreamPicker();
    PipStreamPickerOverlay* picker = session->streamPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->header()->text(), QStringLiteral("2 live streams"));
    ASSERT_EQ(picker->tiles().size(), 2u);
    picker->tiles()[1]->click();

    EXPECT_EQ(session->videoId(), "pickStream2");
    EXPECT_EQ(session->streamPicker(), nullptr);
    EXPECT_FALSE(session->state().streamPickerOpen());
    ASSERT_TRUE(waitUntil([&] { return log.contains("hop: in-page pickStream2 arrived"); }, 15000))
        << "the hop did not land";
    ASSERT_TRUE(waitUntil([&] { return session->opening().revealed(); }, 20000));
    EXPECT_TRUE(EngineRig::waitForAnswer(*session, QStringLiteral("window.__standIn.videoId"), Json("pickStream2")));
    // No /watch load for the picked stream: the switch happened inside the page already loaded,
    // not by loading its watch page anew.
    EXPECT_EQ(watchLoads("pickStream2"), 0);
    EXPECT_TRUE(log.contains("via picker"));
}

}  // namespace
}  // namespace telvane::test
