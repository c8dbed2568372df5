/*
 * Checks the shorts preload of vertical windows. While a short plays, the session loads the next
 * short of the channel's row into a hidden web view. Once that page reports ready, the session
 * mutes and pauses it, and landing on that short swaps the view in instead of loading a page.
 * ShortsRig builds the row, points memory-pressure reads at a temporary file, and swaps in a view
 * factory after open(), so every view made later is tracked in `made` and the last one is the
 * hidden view. The tests cover how a preload ends, a stale preload being replaced, and widescreen
 * windows, which never preload.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include <fstream>

#include "PlayerRig.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane::test {
namespace {

// The origin whose posts count as the site's main frame. The tests also post from another origin,
// and those posts must be ignored.
const QUrl shortsOrigin(QStringLiteral("http://127.0.0.1:8123"));

QUrl shortPage(const std::string& videoId) {
    return QUrl(QString::fromStdString("http://127.0.0.1:8123/watch?v=" + videoId));
}

// The script text of a page call, in the form the fake views record scripts as run.
QString pageCall(const PipPageCall& call) { return QString::fromStdString(call.script); }

// The channel's shorts, newest first, each a day apart; the row stands for `current`.
ChannelStatus shortsRow(const std::vector<std::string>& ids, const std::string& current) {
    std::vector<LiveSnapshot> shorts;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        LiveSnapshot s = LiveSnapshot::offline("alpha");
        s.videoId = ids[i];
        s.title = "Short " + ids[i];
        // Publication times fall 86400 s (one day) apart, with index 0 the newest.
        s.publishedAt = Date{700000000.0 - static_cast<double>(i) * 86400};
        shorts.push_back(s);
    }
    // Falls back to the first short when `current` is not in the list.
    LiveSnapshot focus = shorts.front();
    for (const auto& s : shorts) {
        if (s.videoId == current) focus = s;
    }
    return ChannelStatus(FollowedChannel("alpha"), focus, StreamPhase::offline, 60, std::nullopt, shorts, true);
}

// Newest first, so the short after the rig's starting short000000 is short000001.
const std::vector<std::string> threeShorts{"short000002", "short000001", "short000000"};

// A window of the given shape on the oldest of three shorts, ready and
// playing; the views it makes from now on are the hidden ones.
struct ShortsRig : SessionRig {
    TempDir dir;
    std::vector<QPointer<FakeWebView>> made;

    explicit ShortsRig(PipAspect aspect = PipAspect::vertical)
        : SessionRig("short000000", GroupMode::liveStreams, aspect) {
        // Memory-pressure reads come from a file in the temp dir, written first with a zero total,
        // so memory starts out plentiful.
        shared.memoryPressureFile = dir.path() / "memory";
        writePressure(0);
        open();
        // Replaced only after open(), so the window's own view is not in `made`.
        shared.makeWebView = [this] {
            auto view = std::make_unique<FakeWebView>();
            made.emplace_back(view.get());
            return PlayerWebView{std::move(view), nullptr};
        };
        // The row, the committed page, "ready" and a played report together start the first
        // preload.
        session->state().setStatus(shortsRow(threeShorts, "short000000"));
        page->commit(shortPage("short000000"));
        post(Json("ready"));
        post(Json("playback:played:1"));
    }
    void writePressure(std::uint64_t someMicros) const {
        // Writes one line in the Linux pressure-stall format, with the averages at zero and only
        // the total set from the argument.
        std::ofstream(dir.path() / "memory") << "some avg10=0.00 avg60=0.00 avg300=0.00 total=" << someMicros << "\n";
    }
    // QPointer turns null if the view is deleted, so this returns nullptr in that case too.
    FakeWebView* hidden() const { return made.empty() ? nullptr : made.back().data(); }
    void land(const std::string& videoId) {
        const ChannelStatus row = *session->state().status();
        for (const auto& s : row.streams) {
            // Switches to the matching snapshot of the current row, as a user moving to that short
            // would.
            if (s.videoId == videoId) return session->switchVideo(s, row);
        }
        // FAIL returns from this void helper after recording the failure.
        FAIL() << videoId << " is not a short of the row";
    }
};

TEST(PipSessionShorts, AVerticalWindowLoadsTheNextShortUnseenAndMutesItOnceItIsReady) {
    ShortsRig rig;
    ASSERT_EQ(rig.made.size(), 1u);
    FakeWebView* hidden = rig.hidden();
    EXPECT_EQ(rig.session->preloadedShort(), "short000001");
    EXPECT_EQ(rig.session->preloadWeb(), hidden);
    EXPECT_EQ(hidden->loads(), QList<QUrl>{shortPage("short000001")});
    // The hidden view may not play media without a gesture.
    EXPECT_FALSE(hidden->mediaPlaysWithoutGesture());
    // The page carries the window's scripts: it posts as the visible one does.
    EXPECT_EQ(hidden->userScripts(), rig.page->userScripts());

    // Only "ready" from the site's main frame counts; the rest never reaches the window.
    const auto hasPlayedBefore = rig.session->reports().hasPlayed;
    hidden->post(QStringLiteral("telEmbed"), Json("playback:played:0"), shortsOrigin);
    EXPECT_EQ(rig.session->reports().hasPlayed, hasPlayedBefore);
    // "ready" from another origin marks nothing and runs nothing in the hidden view.
    hidden->post(QStringLiteral("telEmbed"), Json("ready"), QUrl(QStringLiteral("https://elsewhere.example")));
    EXPECT_FALSE(rig.session->preloadBridge().pageReady);
    EXPECT_TRUE(hidden->scriptsRun().isEmpty());
    hidden->post(QStringLiteral("telEmbed"), Json("ready"), shortsOrigin);
    EXPECT_TRUE(rig.session->preloadBridge().pageReady);
    // Once ready, the hidden page gets volume 0 and then a pause, in that order.
    EXPECT_EQ(hidden->scriptsRun(), (QStringList{pageCall(PipPageCall::setVolume(0)), pageCall(PipPageCall::pause())}));

    // Played again while it already holds the next short: nothing new.
    rig.post(Json("playback:played:1"));
    EXPECT_EQ(rig.made.size(), 1u);
    EXPECT_EQ(hidden->stops(), 0);
}

TEST(PipSessionShorts, LandingOnThePreloadedShortSwapsItInWithoutLoadingAPage) {
    LogCapture log;
    ShortsRig rig;
    FakeWebView* old = rig.page;
    QPointer<FakeWebView> hidden = rig.hidden();
    hidden->post(QStringLiteral("telEmbed"), Json("ready"), shortsOrigin);
    const int oldLoads = static_cast<int>(old->loads().size());
    // The view number before the landing; the new preload must raise it by exactly one.
    const auto before = rig.shared.lastViewNumber;

    rig.land("short000001");
    EXPECT_EQ(rig.session->videoId(), "short000001");
    ASSERT_EQ(rig.session->web(), hidden.data());
    EXPECT_EQ(hidden->loads(), QList<QUrl>{shortPage("short000001")});
    EXPECT_EQ(old->loads().size(), oldLoads);
    EXPECT_TRUE(log.contains("shorts: short000001 swapped in from the preload"));
    EXPECT_FALSE(log.contains("hop: in-page short000001"));
    // The old view is out: stopped, deaf and without the session's policy.
    EXPECT_GT(old->stops(), 0);
    EXPECT_TRUE(old->handlerNames().isEmpty());
    EXPECT_TRUE(old->navigate({QUrl(QStringLiteral("https://elsewhere.example/")), true, WebNavigationType::link}));
    // The new view is the window's: its "ready" ran the ready path, it plays with sound allowed, its posts count.
    EXPECT_TRUE(rig.session->bridge().pageReady);
    EXPECT_TRUE(hidden->mediaPlaysWithoutGesture());
    EXPECT_TRUE(hidden->scriptsRun().contains(pageCall(PipPageCall::play())));
    // The swapped-in view refuses the same navigation, which shows the session's navigation rules
    // now apply to it.
    EXPECT_FALSE(hidden->navigate({QUrl(QStringLiteral("https://elsewhere.example/")), true, WebNavigationType::link}));
    EXPECT_TRUE(hidden->post(QStringLiteral("telEmbed"), Json("playback:played:1"), shortsOrigin));
    EXPECT_TRUE(rig.session->reports().hasPlayed);
    // And the short after it loads behind it in a view of its own.
    EXPECT_EQ(rig.session->preloadedShort(), "short000002");
    ASSERT_EQ(rig.made.size(), 2u);
    EXPECT_NE(rig.hidden(), hidden.data());
    EXPECT_EQ(rig.hidden()->loads(), QList<QUrl>{shortPage("short000002")});
    EXPECT_EQ(rig.shared.lastViewNumber, before + 1);
}

// Each case below must end the preload the same way.
TEST(PipSessionShorts, APreloadEndsWhenItIsNoLongerTheNextShort) {
    struct Case {
        const char* what;
        std::function<void(ShortsRig&)> act;
    };
    const std::vector<Case> cases{
        {"a status without it",
         [](ShortsRig& rig) {
             rig.session->state().setStatus(shortsRow({"short000002", "short000000"}, "short000000"));
             rig.session->refreshShortsPreload();
         }},
        {"no status",
         [](ShortsRig& rig) {
             rig.session->state().setStatus(std::nullopt);
             rig.session->refreshShortsPreload();
         }},
        {"a landing on another short", [](ShortsRig& rig) { rig.land("short000002"); }},
        {"the window closing", [](ShortsRig& rig) { rig.session->tearDownOnce(); }},
        {"memory running short",
         [](ShortsRig& rig) {
             // A total of 5,000,000 written to the file, read at the next poll, counts as memory
             // running short.
             rig.writePressure(5'000'000);
             rig.clock->advance(MemoryPressure::pollSeconds);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShortsRig rig;
        QPointer<FakeWebView> hidden = rig.hidden();
        hidden->post(QStringLiteral("telEmbed"), Json("ready"), shortsOrigin);
        // The latest view number before the act; after it, no load may be tracked under it.
        const auto number = rig.shared.lastViewNumber;
        c.act(rig);
        // In every case the hidden view is neither the preload nor the window's view, and it still
        // exists.
        EXPECT_EQ(rig.session->preloadWeb() == hidden.data(), false);
        EXPECT_NE(rig.session->web(), hidden.data());
        ASSERT_TRUE(hidden);
        EXPECT_GT(hidden->stops(), 0);
        EXPECT_TRUE(hidden->handlerNames().isEmpty());
        // A view that is let go is muted and paused before it is stopped.
        EXPECT_TRUE(hidden->scriptsRun().contains(pageCall(PipPageCall::muteAndPause())));
        EXPECT_EQ(rig.shared.loads.current(number), std::nullopt);
    }
}

TEST(PipSessionShorts, AStalePreloadGivesWayToTheNewNextShortAtTheNextPlay) {
    ShortsRig rig;
    // A newer short appears and short000001 drops out of the row. The refresh ends the preload and
    // starts no new one.
    rig.session->state().setStatus(shortsRow({"short000003", "short000002", "short000000"}, "short000000"));
    rig.session->refreshShortsPreload();
    EXPECT_EQ(rig.session->preloadedShort(), std::nullopt);
    // The next played report preloads short000002, now the next after short000000.
    rig.post(Json("playback:played:1"));
    EXPECT_EQ(rig.session->preloadedShort(), "short000002");
    ASSERT_EQ(rig.made.size(), 2u);
    EXPECT_EQ(rig.hidden()->loads(), QList<QUrl>{shortPage("short000002")});
}

TEST(PipSessionShorts, AWidescreenWindowNeverPreloadsAndItsSwapRefuses) {
    ShortsRig rig(PipAspect::widescreen);
    // No view is made at all, and a swap request is refused.
    EXPECT_TRUE(rig.made.empty());
    EXPECT_EQ(rig.session->preloadedShort(), std::nullopt);
    EXPECT_FALSE(rig.session->usePreloadedShort("short000001"));
    // The switch loads the page the usual way.
    rig.land("short000001");
    // Landing keeps the window's original view and loads the page in it.
    EXPECT_EQ(rig.session->web(), rig.page);
}

}  // namespace
}  // namespace telvane::test
