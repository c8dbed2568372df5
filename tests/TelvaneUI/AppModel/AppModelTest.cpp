/*
 * Tests AppModel, the observable state the UI reads: its starting values, when it emits change
 * signals, access to its properties by name, the separate PollStatus object it exposes, and how it
 * forwards edits to an AppActions controller that it holds weakly. Plain setters always announce,
 * while publishMenu and publishRoster compare first and return whether anything changed. Channel
 * and group edits are queued on the event queue and keep the controller alive until they run, so
 * the tests drain posted events before they read RecordingActions; closeSettingsWindow calls
 * through at once.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QVariant>

#include "RecordingActions.h"
#include "TelvaneCore/Catalog/DataAPIQuota.h"
#include "TelvaneCore/Saves/YtDlp.h"
#include "TelvaneUI/AppModel/AppModel.h"

using namespace telvane;
using telvane::test::RecordingActions;

namespace {

// A fixed start time; the fresh menu's scheduleClock starts at it.
const Date t0{800000000};

// The tests run no event loop, so queued edits run only when this is called.
void appModelDrainEvents() { QCoreApplication::sendPostedEvents(); }

}  // namespace

TEST(AppModel, FreshModel) {
    const AppModel model(t0);
    EXPECT_EQ(model.menu().headline, "Starting\u2026");
    EXPECT_EQ(model.menu().overall, StreamPhase::offline);
    EXPECT_TRUE(model.menu().rows.empty());
    EXPECT_TRUE(model.menu().sections.empty());
    EXPECT_EQ(model.menu().scheduleClock, t0);
    EXPECT_EQ(model.settings(), AppSettings::defaults());
    EXPECT_EQ(model.groups(), ChannelGroup::defaults());
    EXPECT_TRUE(model.networkOnline());
    EXPECT_TRUE(model.systemIsDark());
    EXPECT_FALSE(model.trayVisible());
    EXPECT_EQ(model.trayPin(), TrayPinState::tray);
    EXPECT_EQ(model.trayScreenHeight(), 900);
    EXPECT_EQ(model.keyStatus(), APIKeyStatus::none());
    EXPECT_EQ(model.keyCheck(), APIKeyCheck::untested());
    EXPECT_EQ(model.promos(), PromoFeed::fallback());
    EXPECT_EQ(model.quotaSummary(), DataAPIQuotaFormat::settingsLine(0, 0, 0, false));
    EXPECT_EQ(model.ytDlpStatus(), YtDlp::missingStatus);
    EXPECT_EQ(model.waitingUpdate(), std::nullopt);
    EXPECT_EQ(model.lastUpdateCheck(), std::nullopt);
    ASSERT_NE(model.pollStatus(), nullptr);
    EXPECT_EQ(model.pollStatus()->lastTickAt(), std::nullopt);
    // No controller is attached until setActions is called.
    EXPECT_EQ(model.actions(), nullptr);
}

TEST(AppModel, EveryAssignmentAnnouncesAfterStoring) {
    AppModel model(t0);
    std::vector<bool> observed;
    QObject::connect(&model, &AppModel::networkOnlineChanged, [&] { observed.push_back(model.networkOnline()); });
    model.setNetworkOnline(true);  // equal to the current value: still announced
    model.setNetworkOnline(false);
    EXPECT_EQ(observed, (std::vector<bool>{true, false}));

    int menus = 0;
    QObject::connect(&model, &AppModel::menuChanged, [&] { ++menus; });
    // Setting the menu to itself still emits menuChanged, unlike publishMenu below.
    model.setMenu(model.menu());
    EXPECT_EQ(menus, 1);
}

TEST(AppModel, PublishComparesFirst) {
    AppModel model(t0);
    int menus = 0;
    int rosters = 0;
    QObject::connect(&model, &AppModel::menuChanged, [&] { ++menus; });
    QObject::connect(&model, &AppModel::rosterChanged, [&] { ++rosters; });

    // A later build with nothing new is the same menu.
    EXPECT_FALSE(model.publishMenu(MenuModel(StreamPhase::offline, {}, "Starting\u2026", {}, t0 + 60)));
    // A different headline makes the menu differ, so it is stored and announced once. The call
    // above returned false even though its clock was t0 + 60, so a later clock alone does not
    // count as a change.
    EXPECT_TRUE(model.publishMenu(MenuModel(StreamPhase::offline, {}, "Quiet", {}, t0 + 60)));
    // An empty roster equals the initial one, so rosterChanged is not emitted.
    EXPECT_FALSE(model.publishRoster({}));
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(rosters, 0);
    EXPECT_EQ(model.menu().headline, "Quiet");
}

TEST(AppModel, PropertiesReachableByName) {
    AppModel model(t0);
    int heights = 0;
    QObject::connect(&model, &AppModel::trayScreenHeightChanged, [&] { ++heights; });
    // Setting the property by name takes a double, stores it as the integer height 720 and goes
    // through the same announcement, so trayScreenHeightChanged fires once.
    EXPECT_TRUE(model.setProperty("trayScreenHeight", 720.0));
    EXPECT_EQ(model.trayScreenHeight(), 720);
    EXPECT_EQ(heights, 1);
    EXPECT_TRUE(model.property("systemIsDark").toBool());
}

TEST(PollStatus, AnnouncesOnlyItself) {
    AppModel model(t0);
    int modelSignals = 0;
    int pollSignals = 0;
    QObject::connect(&model, &AppModel::menuChanged, [&] { ++modelSignals; });
    // Tick times are announced on PollStatus's own signal, so menuChanged stays at zero below.
    QObject::connect(model.pollStatus(), &PollStatus::lastTickAtChanged, [&] { ++pollSignals; });
    model.pollStatus()->setLastTickAt(t0);
    model.pollStatus()->setLastTickAt(t0);
    // As with the model's setters, storing an equal value a second time still announces.
    EXPECT_EQ(pollSignals, 2);
    EXPECT_EQ(modelSignals, 0);
    EXPECT_EQ(model.pollStatus()->lastTickAt(), t0);
}

TEST(AppModel, PromoChoiceRememberedOnlyWithController) {
    AppModel model(t0);
    // Without a controller the flag still changes; only storing the choice is skipped.
    model.setPromoCollapsed(true);
    EXPECT_TRUE(model.promoCollapsed());

    auto actions = std::make_shared<RecordingActions>();
    model.setActions(actions);
    model.setPromoCollapsed(false);
    EXPECT_FALSE(model.promoCollapsed());
    // With a controller the choice is written to its panelDefaults as the text "false" or "true"
    // under promoBanner.collapsed.
    EXPECT_EQ(actions->defaults.values.at("promoBanner.collapsed"), "false");
    model.setPromoCollapsed(true);
    EXPECT_EQ(actions->defaults.values.at("promoBanner.collapsed"), "true");

    // Once the controller is gone the flag changes and nothing is stored.
    std::weak_ptr<RecordingActions> gone = actions;
    // The model holds the controller weakly, so dropping the test's only strong reference destroys
    // it.
    actions.reset();
    model.setPromoCollapsed(false);
    EXPECT_FALSE(model.promoCollapsed());
    EXPECT_TRUE(gone.expired());
}

TEST(AppModelActions, WithoutControllerNothingHappens) {
    AppModel model(t0);
    auto actions = std::make_shared<RecordingActions>();
    model.setActions(actions);
    std::weak_ptr<RecordingActions> watch = actions;
    actions.reset();  // the model held it weakly
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(model.actions(), nullptr);
    // Each of these would be forwarded; with the weak reference expired they return without
    // calling anything.
    model.addChannel("@someone", "live");
    model.deleteGroup("live");
    model.closeSettingsWindow();
    appModelDrainEvents();  // nothing was started
}

TEST(AppModelActions, ForwardersReturnBeforeTheEditRuns) {
    AppModel model(t0);
    auto actions = std::make_shared<RecordingActions>();
    model.setActions(actions);
    model.addChannel("@someone", "live");
    // The recorder logs channel.handle, which for FollowedChannel("@Found") is "Found", without
    // the @.
    model.addIdentifiedChannel(FollowedChannel("@Found"), "shows");
    model.removeChannel("old");
    model.setHidden("quiet", true);
    model.setOrder({"b", "a"}, "live");
    model.renameGroup("live", "Streams");
    model.addGroup("News");
    model.deleteGroup("news");
    model.setGroupOrder({"shows", "live"});
    // Nothing has run yet: each forwarder queued its edit and returned.
    EXPECT_TRUE(actions->calls.empty());
    appModelDrainEvents();
    // The queued edits run in the order they were made.
    EXPECT_EQ(actions->calls, (std::vector<std::string>{
                                  "addChannel @someone live",
                                  "addIdentifiedChannel Found shows",
                                  "removeChannel old",
                                  "setHidden quiet true",
                                  "setOrder b a in live",
                                  "renameGroup live Streams",
                                  "addGroup News",
                                  "deleteGroup news",
                                  "setGroupOrder shows live",
                              }));
}

TEST(AppModelActions, ForwardedEditKeepsControllerUntilItRuns) {
    auto actions = std::make_shared<RecordingActions>();
    std::weak_ptr<RecordingActions> watch = actions;
    {
        AppModel model(t0);
        model.setActions(actions);
        model.addGroup("News");
        model.addGroup("Music");
    }
    auto* calls = &actions->calls;
    actions.reset();
    EXPECT_FALSE(watch.expired());  // the pending edits hold it
    std::vector<std::string> seen;
    {
        // A reference of the test's own keeps the recorder alive while the queued edits run and
        // release theirs, so calls can still be read afterwards.
        auto held = watch.lock();
        appModelDrainEvents();
        seen = *calls;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"addGroup News", "addGroup Music"}));
    // Once the edits have run and held is gone, nothing keeps the controller.
    EXPECT_TRUE(watch.expired());
}

TEST(AppModelActions, CloseSettingsWindowIsImmediate) {
    AppModel model(t0);
    auto actions = std::make_shared<RecordingActions>();
    model.setActions(actions);
    // closeSettingsWindow calls through directly, so it is recorded without draining events.
    model.closeSettingsWindow();
    EXPECT_EQ(actions->calls, (std::vector<std::string>{"closeSettingsWindow"}));
}
