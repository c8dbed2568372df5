/*
 * Tests the controller's startup. It checks the order of the startup steps and that the menu shows
 * the starting state until the event loop runs the launch task, which then gives the first tick.
 * It also checks that saved settings and the quota ledger reach the model, the player, the watcher
 * and the quota. Further tests cover when an autostart entry is written, how the asynchronous API
 * key lookup swaps in a catalog that carries the key, and how a test-built controller refuses the
 * real keyring for both lookup and save.
 */
#include "ControllerFixture.h"

#include "TelvaneCore/Settings/SettingsStore.h"
#include "TelvaneCore/Tray/MenuTexts.h"
#include "TelvaneUI/Player/PlayerController.h"

using namespace telvane;
using namespace telvane::testing;

using ControllerStart = ControllerFixture;

TEST_F(ControllerStart, RunsItsStepsInOrderAndShowsStartingUntilTheLaunchTask) {
    writeRoster({channel("someone")});
    make();
    QStringList steps;
    // Collects every startupStep signal so the whole order can be compared after start returns.
    QObject::connect(controller.get(), &AppController::startupStep, [&](const QString& step) { steps << step; });
    controller->start();
    EXPECT_EQ(steps, QStringList({"first-run test", "pixel font", "player scripts", "notifications", "player stores",
                                  "load state", "quota", "key lookup", "watcher", "runtime settings", "actions",
                                  "sign-in state", "updater", "main menu", "status item", "panel", "appearance",
                                  "panel pin", "first menu", "network watch", "sleep watch", "state folder watch",
                                  "launch task queued"}));
    // Until the event loop runs the launch task, the menu is the starting one.
    EXPECT_EQ(controller->model.menu().headline, startingHeadline);
    EXPECT_EQ(controller->model.menu().overall, StreamPhase::offline);
    EXPECT_EQ(controller->trayChrome.statusLed, StreamPhase::offline);
    // The views act through the model, never holding the controller.
    EXPECT_EQ(controller->model.actions().get(), static_cast<AppActions*>(controller.get()));

    // The first tick runs only once the event loop has run the launch task, so the test spins for
    // it.
    ASSERT_TRUE(waitForTicks(1));
    EXPECT_EQ(controller->model.roster().size(), 1u);
    EXPECT_EQ(catalog->count("discoverAll"), 1);
    EXPECT_NE(controller->model.menu().headline, startingHeadline);
    EXPECT_TRUE(controller->model.pollStatus()->lastTickAt().has_value());
    // The launch lines are in the log in the same order.
    std::vector<std::string> logged;
    for (const auto& line : log.messages("app")) {
        // substr(7) drops the seven characters of "start: ", leaving just the step name.
        if (line.starts_with("start: ")) logged.push_back(line.substr(7));
    }
    ASSERT_GE(logged.size(), 2u);
    EXPECT_EQ(logged.front(), "first-run test");
    EXPECT_EQ(logged.back(), "first tick");
}

TEST_F(ControllerStart, TheLoadedStateReachesTheModelAndTheWatcher) {
    writeRoster({channel("first"), channel("second")});
    AppSettings settings = AppSettings::defaults();
    settings.toastCorner = ScreenCorner::bottomLeft;
    settings.upcomingReminderMinutes = 15;
    ASSERT_TRUE(SettingsStore(state()).save(settings));
    writeState("quota.json", R"({"calls":{"videos":3},"day":"2026-12-12","units":3})");
    started();
    EXPECT_EQ(controller->model.settings().toastCorner, ScreenCorner::bottomLeft);
    EXPECT_EQ(controller->player.corner, ScreenCorner::bottomLeft);
    // A reminder of 15 minutes reaches the watcher as 15 × 60 = 900 seconds.
    EXPECT_EQ(controller->watcher->state().reminderLeadSeconds, 900);
    EXPECT_EQ(controller->watcher->currentChannels().size(), 2u);
    // The quota continues from the stored ledger of the same Pacific day.
    EXPECT_EQ(controller->quota->unitsToday(clock), 3);
}

TEST_F(ControllerStart, AnInstalledCopyStartsWithTheSessionOnlyOnAFirstRun) {
    // XDG_CONFIG_HOME points into the temporary folder, so the autostart entry is looked for, and
    // written, there.
    const test::ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").string());
    const fs::path entry = dir / "config" / "autostart" / "telvane.desktop";
    struct Case {
        bool installed;
        bool firstRun;
        bool registered;
    };
    // Only an installed copy on its first run registers itself. Each of the other two cases lacks
    // one of these conditions.
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        fs::remove_all(dir / "config");
        // A missing channels.json marks a first run, and writing an empty roster makes the run a
        // later one.
        fs::remove(dir / "channels.json");
        if (!c.firstRun) writeRoster({});
        make([&](AppController::Environment& e) { e.installedApp = c.installed; });
        controller->start();
        EXPECT_EQ(fs::exists(entry), c.registered) << c.installed << c.firstRun;
        if (c.registered) {
            EXPECT_NE(test::readFile(entry).find("Exec="), std::string::npos);
        }
        controller->shutDown();
        controller.reset();
    }
}

TEST_F(ControllerStart, TheLaunchKeyLookupGivesTheWatcherAKeyBearingCatalog) {
    make();
    // The key comes back with spaces around it. The catalog receives it trimmed, and its last four
    // characters are shown.
    controller->keyResolver = [] { return ResolvedAPIKey{"  AIzaSyExampleExampleExampleExample1234 ", APIKeyLocation::keyFile}; };
    controller->start();
    // Published at once: no key yet, and the keyless catalog is the watcher's.
    EXPECT_FALSE(controller->model.keyStatus().hasKey());
    // catalogKeys records the key each catalog was built with. The first catalog has no key
    // because the lookup has not answered yet.
    ASSERT_EQ(catalogKeys.size(), 1u);
    EXPECT_EQ(catalogKeys[0], std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return controller->model.keyStatus().hasKey(); }));
    EXPECT_EQ(controller->model.keyStatus().present->last4, "1234");
    ASSERT_EQ(catalogKeys.size(), 2u);
    EXPECT_EQ(catalogKeys[1], "AIzaSyExampleExampleExampleExample1234");
    EXPECT_TRUE(controller->hasAPIKey);
}

TEST_F(ControllerStart, ATestBuiltControllerNeverWalksTheRealKeyring) {
    make();
    // Marks the resolver and the saver as the real ones, which a test-built controller must refuse
    // to use.
    controller->keyResolverIsReal = true;  // as built: the real lookup
    controller->keySaverIsReal = true;
    bool walked = false;
    controller->keyResolver = [&] {
        walked = true;
        return ResolvedAPIKey{"AIzaSyExampleExampleExampleExample1234", APIKeyLocation::keychain};
    };
    controller->start();
    ASSERT_TRUE(waitForTicks(1));
    // Extra time on the event loop, so a lookup that was wrongly allowed would have run by now.
    spinFor(50);
    EXPECT_FALSE(walked);
    EXPECT_FALSE(controller->model.keyStatus().hasKey());
    EXPECT_TRUE(log.contains("key: refused the real keyring walk for a test-built controller"));
    std::optional<APIKeySaveOutcome> outcome;
    controller->saveAPIKey("AIzaSyExampleExampleExampleExample1234",
                           [&](const APIKeySaveOutcome& answer) { outcome = answer; });
    ASSERT_TRUE(spinUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, APIKeySaveOutcome::failed("a test-built controller may not write to the keyring"));
}
