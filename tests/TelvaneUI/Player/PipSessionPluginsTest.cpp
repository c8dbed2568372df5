/*
 * Checks how a player session applies plugin sets: which contributors exist, the shelf above the
 * window, the sleep timer menu and fade, the stats pill and the chat ticker. PluginsRig opens a
 * revealed session, moves the clock past the reveal, sizes the window and makes video easing
 * instant. Its apply passes the active set and settings to applyPlugins, then makes any shelf
 * report reduced motion. The tests read results from the "plugins" log lines, the shelf's pill
 * kinds, the context menu's sleep items and the scripts the page ran.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QToolButton>

#include "../Chat/DrawerFakes.h"
#include "PlayerRig.h"
#include "TelvaneCore/Plugins/ClockContributor.h"
#include "TelvaneCore/Plugins/PluginIDInfo.h"
#include "TelvaneCore/Plugins/StreamStatsContributor.h"
#include "TelvaneUI/Player/PlayerChrome.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Plugins/PipPluginShelfView.h"
#include "TelvaneUI/Plugins/ShelfStripModel.h"

namespace telvane::test {
namespace {

struct PluginsRig : SessionRig {
    // Built after the SessionRig base but before the body, so it records open() and everything
    // that follows.
    LogCapture log;

    // prepare goes on to SessionRig to adjust the shared player setup; the chat test uses it to
    // plug in fake chats.
    explicit PluginsRig(const std::function<void(PlayerShared&)>& prepare = {})
        : SessionRig("abcdefghijk", GroupMode::liveStreams, PipAspect::widescreen, prepare) {
        open();
        post(Json("ready"));
        clock->advance(6);  // past the reveal and its volume ramp
        session->window()->resize(480, 270);
        // Nothing moves on screen here: every fade and ease is at once.
        session->plugins().easeVideo = [](QWidget& view, const QRect& frame, double, std::function<void()> done) {
            view.setGeometry(frame);
            if (done) done();
        };
    }
    void apply(std::set<PluginID> active, PluginSettings settings = {}) {
        session->applyPlugins(active, settings);
        // A shelf exists only when some pill shows, so it can be null here.
        if (PipPluginShelf* shelf = session->plugins().shelf.get()) shelf->reducesMotion = [] { return true; };
    }
    std::vector<std::string> pluginLines() const { return log.messages("plugins"); }
    std::vector<ShelfPill::Kind> shelfKinds() const {
        std::vector<ShelfPill::Kind> kinds;
        const PipPluginShelf* shelf = session->plugins().shelf.get();
        // Empty when there is no shelf or it has no view yet.
        if (!shelf || !shelf->view()) return kinds;
        for (const auto& pill : shelf->view()->model().pills()) kinds.push_back(pill.kind);
        return kinds;
    }
    // The window's context menu as it opens.
    QMenu& openMenu() {
        QMenu& menu = *session->contextMenu();
        // Sleep items are added to the context menu each time it opens, so this reproduces opening
        // it.
        session->addSleepTimerItems(menu);
        return menu;
    }
    static std::vector<QAction*> sleepItems(QMenu& menu) {
        std::vector<QAction*> items;
        for (QAction* action : menu.actions()) {
            // Sleep items are found by object name, whatever their text.
            if (action->objectName() == QLatin1String(PipSession::sleepTimerIdentifier)) items.push_back(action);
        }
        return items;
    }
    static PipSession::SleepItemState stateOf(const QAction& action) {
        // The item state is kept as an int property on the action and cast back to the enum.
        return static_cast<PipSession::SleepItemState>(action.property(PipSession::sleepStateProperty).toInt());
    }
};

TEST(PipSessionPlugins, ContributorsFollowTheActiveSet) {
    using enum PluginID;
    PluginsRig rig;
    rig.apply({stats});
    // The stats plugin is backed by a StreamStatsContributor, kept for the identity check below.
    auto* statsContributor = rig.session->plugins().first<StreamStatsContributor>();
    ASSERT_NE(statsContributor, nullptr);
    EXPECT_TRUE(rig.ran(QStringLiteral("watchEmbedStats(true)"))) << "a plugin that needs statistics asks for them";

    // Adding clock keeps the list order stats, clock and starts the session's ticker.
    rig.apply({stats, clock});
    EXPECT_EQ(rig.session->plugins().plugins(), (std::vector{stats, clock}));
    EXPECT_EQ(rig.session->plugins().first<StreamStatsContributor>(), statsContributor) << "kept, not made again";
    EXPECT_TRUE(rig.session->plugins().ticker.pending());

    rig.log.clear();
    // Reapplying the same set and settings logs nothing.
    rig.apply({stats, clock});
    EXPECT_TRUE(rig.pluginLines().empty()) << "the same configuration twice does nothing";

    PluginSettings twelve;
    twelve.setOption(PluginID::clock, ClockPlugin::Option::format, "12h");
    // A settings change alone, with the same set, still logs one line listing the plugins.
    rig.apply({stats, clock}, twelve);
    EXPECT_EQ(rig.pluginLines(), std::vector<std::string>{"window abcdefghijk plugins=stats,clock"});

    rig.log.clear();
    // An empty set drops every contributor, stops the ticker, removes the shelf and logs both the
    // empty plugin list and the shelf being hidden.
    rig.apply({});
    EXPECT_TRUE(rig.session->plugins().contributors.empty());
    EXPECT_FALSE(rig.session->plugins().ticker.pending());
    EXPECT_EQ(rig.session->plugins().shelf, nullptr);
    EXPECT_EQ(rig.pluginLines(),
              (std::vector<std::string>{"window abcdefghijk plugins=", "shelf hidden abcdefghijk plugins="}));
}

TEST(PipSessionPlugins, TheShelfHangsUnderTheWindowAndTicks) {
    using enum PluginID;
    PluginsRig rig;
    rig.apply({clock});
    const PipPluginShelf* shelf = rig.session->plugins().shelf.get();
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(rig.shelfKinds(), std::vector{ShelfPill::Kind::clock});
    const Rect window = rig.session->window()->frame();
    // The shelf keeps the window's x and width and sits above it: with the window at y 100 its y
    // is 100 - 16 - 2 - 26 = 56, and it is 26 high.
    EXPECT_EQ(shelf->frame(), (Rect{window.x, window.y - 16 - 2 - 26, window.width, 26}));
    EXPECT_EQ(rig.pluginLines().back(), "shelf shown abcdefghijk plugins=clock");

    // A 319-point window is tiny: a 22-point strip.
    rig.session->window()->resize(319, 180);
    // relayout picks up the new width: 319 falls in the tiny class and the strip shrinks to 22.
    rig.session->relayout(true);
    EXPECT_EQ(shelf->frame()->height, 22);
    EXPECT_EQ(rig.session->shelfContext().sizeClass, PipShelf::SizeClass::tiny);
}

TEST(PipSessionPlugins, TheSleepTimerMenu) {
    using enum PluginID;
    PluginsRig rig;
    rig.apply({clock});
    QMenu& menu = rig.openMenu();
    auto items = PluginsRig::sleepItems(menu);
    // While idle the menu has a start item for 45 minutes plus the Sleep Timer submenu.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->text().toStdString(), "Start Sleep Timer (45 min)");
    EXPECT_EQ(items[0]->data().toInt(), 45);
    EXPECT_EQ(items[1]->text().toStdString(), "Sleep Timer");
    ASSERT_NE(items[1]->menu(), nullptr);
    const auto sub = items[1]->menu()->actions();
    ASSERT_EQ(sub.size(), 6);
    // With no timer running, the first submenu item (Off, as used below) is the one marked on.
    EXPECT_EQ(PluginsRig::stateOf(*sub[0]), PipSession::SleepItemState::on);
    EXPECT_EQ(sub[3]->data().toInt(), 45);
    // The 45-minute entry is marked mixed while idle, matching the start item's duration.
    EXPECT_EQ(PluginsRig::stateOf(*sub[3]), PipSession::SleepItemState::mixed);

    sub[2]->trigger();  // 30 minutes
    ClockContributor& timer = *rig.session->clockContributor();
    EXPECT_EQ(timer.phase().minutes, 30);
    // 1800 - 1739 leaves 61 seconds, which the title shows as 2 min, so partial minutes count up.
    rig.clock->advance(30 * 60 - 61);
    items = PluginsRig::sleepItems(rig.openMenu());
    ASSERT_EQ(items.size(), 1u) << "no start item while running";
    EXPECT_EQ(items[0]->text().toStdString(), "Sleep Timer \u2014 2 min left");
    const auto running = items[0]->menu()->actions();
    EXPECT_EQ(PluginsRig::stateOf(*running[2]), PipSession::SleepItemState::on);
    // While running, the chosen 30-minute entry is on and Off is off.
    EXPECT_EQ(PluginsRig::stateOf(*running[0]), PipSession::SleepItemState::off);

    running[0]->trigger();  // Off
    EXPECT_FALSE(timer.phase().isRunning());
    rig.log.clear();
    // Triggering Off again through sleepTimerFromMenu while idle logs nothing.
    rig.session->sleepTimerFromMenu(*running[0]);
    EXPECT_TRUE(rig.pluginLines().empty()) << "off while idle changes nothing";
}

TEST(PipSessionPlugins, TheSleepTimerFadesTheSoundAndCloses) {
    using enum PluginID;
    PluginsRig rig;
    rig.apply({clock});
    // A two-minute timer, so at 120 seconds the sound starts fading over 5000 ms.
    rig.session->clockContributor()->start(2, "test");
    rig.clock->advance(120);
    EXPECT_TRUE(rig.ran(QStringLiteral("fadeEmbedVolumeOut(5000)")));
    EXPECT_TRUE(PluginsRig::sleepItems(rig.openMenu()).empty()) << "no timer offered during the fade";
    int presented = 0;
    rig.session->plugins().presentMenu = [&](QMenu&) { ++presented; };
    // A click on the clock pill during the fade presents no menu.
    rig.session->clockPillClicked();
    EXPECT_EQ(presented, 0);

    rig.clock->advance(5);
    // Five seconds on, at the end of the fade, the window is closed with reason sleepTimer.
    EXPECT_TRUE(rig.log.contains("close: abcdefghijk reason=sleepTimer"));
    rig.clock->advance(1);
    // Teardown comes one second after the close, and the unfinished fade is logged as abandoned
    // without giving back the sound.
    EXPECT_EQ(rig.tornDowns, 1);
    EXPECT_TRUE(rig.log.contains("sleep timer: fade abandoned on abcdefghijk"));
    EXPECT_FALSE(rig.log.contains("sound restored")) << "a closing window gets no sound back";
}

TEST(PipSessionPlugins, TheClockGoingOffMidFadeBringsTheSoundBack) {
    using enum PluginID;
    PluginsRig rig;
    rig.apply({clock});
    rig.session->clockContributor()->start(1, "test");
    rig.clock->advance(60);
    // The page's echo of its fading volume is not the user's volume.
    const int remembered = rig.session->reports().volume;
    rig.post(Json("audio:unmuted:12"));
    EXPECT_EQ(rig.session->reports().volume, remembered);

    rig.clock->advance(2);
    // Removing the plugins during the fade does not restore the sound at once; it schedules
    // sleepFadeRestore.
    rig.apply({});
    EXPECT_TRUE(rig.session->plugins().sleepFadeRestore.pending());
    const QString restore = QStringLiteral("setEmbedVolume(%1)").arg(remembered);
    const auto restores = rig.page->scriptsRun().count(restore);
    const auto plays = rig.page->scriptsRun().count(QStringLiteral("playEmbedVideo()"));
    rig.clock->advance(3.2);
    // 3.2 s after the removal nothing has been sent yet.
    EXPECT_EQ(rig.page->scriptsRun().count(QStringLiteral("playEmbedVideo()")), plays);
    rig.clock->advance(0.2);  // 0.3 s after the fade would have ended
    // After 0.2 s more the saved volume is set once and playback resumed once.
    EXPECT_EQ(rig.page->scriptsRun().count(restore), restores + 1);
    EXPECT_EQ(rig.page->scriptsRun().count(QStringLiteral("playEmbedVideo()")), plays + 1);
    EXPECT_EQ(rig.tornDowns, 0) << "the window stays open";
    rig.post(Json("audio:unmuted:37"));
    // With the fade over, volume reports are taken as the user's again.
    EXPECT_EQ(rig.session->reports().volume, 37) << "the user's volume counts again";
}

TEST(PipSessionPlugins, StatisticsReachTheShelfWithTheOverlaysHelp) {
    using enum PluginID;
    PluginsRig rig;
    rig.apply({stats});
    // The page's statistics message gives the plugin a reading and a stats pill.
    rig.post(Json(R"(playback:stats:{"vw":1920,"vh":1080,"fps":60,"q":"hd1080","df":1,"tf":1000})"));
    ASSERT_TRUE(rig.session->lastStatsReading().has_value());
    EXPECT_EQ(rig.shelfKinds(), std::vector{ShelfPill::Kind::stats});
    const PipPluginShelf& shelf = *rig.session->plugins().shelf;
    // The pill has no help text until the user turns stats on.
    EXPECT_FALSE(shelf.view()->model().statsHelp().has_value());

    // Turning stats on keeps the plugin's reading, but the help text only comes with the next
    // statistics message.
    rig.session->setShowsStats(true);
    EXPECT_TRUE(rig.session->lastStatsReading().has_value()) << "the plugin keeps its reading";
    rig.post(Json(R"(playback:stats:{"vw":1920,"vh":1080,"fps":60,"q":"hd1080","df":1,"tf":1000})"));
    const auto help = shelf.view()->model().statsHelp();
    ASSERT_TRUE(help.has_value());
    EXPECT_NE(help->find("1920"), std::string::npos) << *help;

    rig.session->setShowsStats(false);
    EXPECT_TRUE(rig.session->lastStatsReading().has_value());
    // Turning stats off removes the help text and keeps the reading.
    EXPECT_FALSE(shelf.view()->model().statsHelp().has_value());
}

// The program's own load reaches the pill's tool tip as soon as it is read,
// not with the page's next statistics.
TEST(PipSessionPlugins, TheStatsPillFollowsTheProgramsLoadAtOnce) {
    using enum PluginID;
    PluginsRig rig;
    rig.apply({stats});
    rig.session->window()->show();
    // Lets the shown window lay out before its chrome button is looked up and clicked.
    QCoreApplication::processEvents();
    QToolButton* statsButton = rig.session->chrome()->button(PipChromeBar::Button::stats);
    ASSERT_NE(statsButton, nullptr);
    clickOn(*statsButton);
    ASSERT_TRUE(rig.session->state().showsStats());
    // The sampler's first reading is on its way; the page's statistics come first.
    rig.post(Json(R"(playback:stats:{"vw":1920,"vh":1080,"fps":60,"q":"hd1080","df":1,"tf":1000})"));
    const PipPluginShelf* shelf = rig.session->plugins().shelf.get();
    ASSERT_NE(shelf, nullptr);
    const auto pillHelp = [&] {
        const auto* pill = shelf->view()->findChild<QWidget*>(QStringLiteral("shelf.pill.stats"));
        return pill ? pill->toolTip() : QString();
    };
    ASSERT_TRUE(pillHelp().contains(QStringLiteral("1920"))) << pillHelp().toStdString();
    // Right after the page's statistics the tooltip has no program load yet.
    ASSERT_FALSE(pillHelp().contains(QStringLiteral("mem"))) << pillHelp().toStdString();
    // The load must reach the tooltip on its own, with no further statistics posted.
    EXPECT_TRUE(waitUntil([&] { return pillHelp().contains(QStringLiteral("mem")); }, 10000))
        << pillHelp().toStdString();
}

TEST(PipSessionPlugins, TheChatTickerShowsTappedMessagesFromAParkedChat) {
    using enum PluginID;
    std::vector<std::shared_ptr<FakeChatRecord>> chats;
    auto bar = std::make_shared<FakeBarRecord>();
    PluginsRig rig([&](PlayerShared& shared) {
        shared.makeChat = [&chats] {
            chats.push_back(std::make_shared<FakeChatRecord>());
            return std::make_unique<FakeDrawerChat>(chats.back());
        };
        shared.makeChatBar = [bar] { return std::make_unique<FakeDrawerBar>(bar); };
    });
    PluginSettings tickerOff;
    tickerOff.setOption(PluginID::chat, ChatOption::ticker, "off");
    // With the ticker option off the chat plugin shows no pill, yet its once-a-second ticker still
    // runs.
    rig.apply({chat}, tickerOff);
    EXPECT_EQ(rig.session->plugins().shelf, nullptr) << "no pills, no shelf";
    EXPECT_TRUE(rig.session->plugins().ticker.pending()) << "the 1 s ticker stays";

    rig.apply({chat});
    // With the default settings the ticker keeps a chat parked in the drawer, and that chat asks
    // to be tapped for messages.
    ASSERT_NE(rig.session->drawer().parkedChat(), nullptr) << "the ticker keeps a chat loaded";
    ASSERT_FALSE(chats.empty());
    EXPECT_TRUE(chats.back()->tapWanted);
    // A message from the parked chat appears as a ticker pill reading handle, colon, text.
    rig.session->drawer().onChatMessages({{"@moth", "hello", false, {}}});
    EXPECT_EQ(rig.shelfKinds(), std::vector{ShelfPill::Kind::ticker});
    EXPECT_EQ(rig.session->plugins().shelf->view()->model().pills().front().text(), "@moth: hello");

    rig.apply({});
    // Removing the plugins lets go of the parked chat and the shelf.
    EXPECT_EQ(rig.session->drawer().parkedChat(), nullptr);
    EXPECT_EQ(rig.session->plugins().shelf, nullptr);
}

}  // namespace
}  // namespace telvane::test
