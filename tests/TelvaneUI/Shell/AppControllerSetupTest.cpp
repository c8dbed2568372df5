/*
 * Tests the controller's first-run setup and onboarding. They cover when the setup window opens by
 * itself, reuse of an open window, and how committed picks are filed into channel groups and
 * written. They also cover gathering the facts the setup shows, the alert and autostart settings,
 * and picks still pending at quit. The fixture points XDG_CONFIG_HOME at a temporary folder before
 * any controller starts. `launch` and `commit` wait for a finished tick, so no poll is left
 * running when a test moves on.
 */
#include "ControllerFixture.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "TelvaneCore/Onboarding/StarterPack.h"
#include "TelvaneCore/Roster/GroupStore.h"
#include "TelvaneUI/Onboarding/SetupWindow.h"
#include "TelvaneUI/Tray/TrayPanel.h"

using namespace telvane;
using namespace telvane::testing;

namespace {

// An unknown id records a test failure and falls back to the first section, so the caller can keep
// going.
const StarterSection& starterSection(const std::string& groupId) {
    for (const auto& section : StarterPack::sections())
        if (section.groupId == groupId) return section;
    ADD_FAILURE() << groupId;
    return StarterPack::sections().front();
}

// The first `count` channels of a starter section, as the setup model hands them on.
std::vector<StarterPick> starters(const std::string& groupId, std::size_t count) {
    const StarterSection& section = starterSection(groupId);
    std::vector<StarterPick> picks;
    // Stops at `count` or at the section's size, whichever comes first, so asking for more gives
    // the whole section.
    for (std::size_t i = 0; i < count && i < section.channels.size(); ++i)
        picks.push_back({section.channels[i], section});
    return picks;
}

std::vector<std::string> groupIds(const std::vector<ChannelGroup>& groups) {
    std::vector<std::string> ids;
    for (const auto& g : groups) ids.push_back(g.id);
    return ids;
}

struct ControllerSetup : ControllerFixture {
    test::TempDir config;
    std::optional<test::ScopedEnv> configHome;

    // Set before any controller exists, so the autostart entry written by `setLoginItem` lands
    // under `config`.
    void SetUp() override { configHome.emplace("XDG_CONFIG_HOME", config.path().string()); }

    // Null when no setup window is open or when the window is not a SetupWindow.
    SetupWindow* setupWindow() const { return qobject_cast<SetupWindow*>(controller->setupWindow.data()); }

    // Starts a controller of its own and waits for its first tick, so no
    // tick is left running on the pool when the test moves on.
    void launch(bool installed, bool substituted) {
        make([&](AppController::Environment& e) { e.installedApp = installed; });
        // Set before `start`, since the start decides whether the setup window opens.
        controller->stateDirectoryWasSubstituted = substituted;
        int polls = 0;
        const auto counting =
            QObject::connect(controller.get(), &AppController::tickFinished, controller.get(), [&] { ++polls; });
        controller->start();
        EXPECT_TRUE(spinUntil([&] { return polls >= 1; }));
        // The lambda holds a reference to the local `polls`, so it must be disconnected before
        // returning.
        QObject::disconnect(counting);
        drainEvents();
    }
    void quit() {
        controller->shutDown();
        controller.reset();
        // Flushes the shared write queue so the controller's files are on disk before the next
        // launch or check.
        FileWriteQueue::shared().flush();
    }

    void writeGroups(const std::vector<ChannelGroup>& groups) const {
        ASSERT_TRUE(GroupStore(state()).save(groups).has_value());
    }

    // Where a channel of the roster was filed; empty when not followed.
    std::string groupOf(const std::string& handle) const {
        for (const auto& c : controller->watcher->currentChannels())
            if (c.handle == handle) return c.groupId;
        return {};
    }

    // Commits and waits for the forced poll it asks for.
    void commit(const std::vector<StarterPick>& picks, const std::vector<ChannelPick>& extras = {},
                const std::vector<std::string>& typed = {}) {
        // `ticks` is the fixture's count of finished ticks; the commit must add exactly one forced
        // poll on top of it.
        const int before = ticks;
        controller->commitOnboarding(picks, extras, typed);
        ASSERT_TRUE(waitForTicks(before + 1));
    }
};

}  // namespace

// A first launch on the user's own, fresh state folder opens the setup
// window by itself, installed copy or not (the build folder's program, as
// the README runs it).
TEST_F(ControllerSetup, OnlyAFreshStateFolderOfTheUsersOwnOpensTheSetup) {
    struct Case {
        bool installed;
        bool substituted;
        bool fresh;
        bool opens;
    };
    // Installed or not on the user's own folder, the window opens. A substituted state folder, or
    // an existing roster, keeps it closed.
    for (const Case c : {Case{true, false, true, true}, Case{false, false, true, true}, Case{true, true, true, false},
                         Case{false, true, true, false}, Case{true, false, false, false}}) {
        // Removing channels.json makes the folder fresh again for each case.
        fs::remove(dir / "channels.json");
        if (!c.fresh) writeRoster({channel("someone")});
        launch(c.installed, c.substituted);
        EXPECT_EQ(setupWindow() != nullptr, c.opens) << c.installed << c.substituted << c.fresh;
        if (setupWindow() != nullptr) {
            EXPECT_TRUE(setupWindow()->model().firstRun());
            EXPECT_TRUE(setupWindow()->isOpen());
        }
        quit();
    }
}

// Finishing the setup follows the picks and writes the roster, so the next
// launch is no first run and opens nothing.
TEST_F(ControllerSetup, AFinishedSetupIsRememberedAndTheNextLaunchOpensNothing) {
    make([](AppController::Environment& e) { e.installedApp = true; });
    controller->stateDirectoryWasSubstituted = false;
    controller->start();
    ASSERT_TRUE(waitForTicks(1));
    ASSERT_TRUE(spinUntil([&] { return setupWindow() != nullptr; }));
    SetupWindow* window = setupWindow();
    const int before = ticks;
    // Three `advance` calls step through to the end of the setup, which commits the picks and
    // forces a poll.
    for (int i = 0; i < 3; ++i) window->model().advance();
    ASSERT_TRUE(waitForTicks(before + 1));
    EXPECT_FALSE(window->isOpen());
    // The window is removed with a deferred delete; posting those events lets the QPointer go
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(setupWindow(), nullptr);  // closed and gone
    // The pre-ticked starters are followed.
    for (const auto& channel : starterSection("vibecoders").channels) {
        EXPECT_FALSE(groupOf(channel.handle).empty()) << channel.handle;
    }
    quit();
    EXPECT_TRUE(hasState("channels.json"));

    // channels.json now exists, so this launch is no first run.
    launch(/*installed=*/true, /*substituted=*/false);
    EXPECT_EQ(setupWindow(), nullptr);
}

TEST_F(ControllerSetup, OpeningAgainWhileOpenReusesTheWindowAndHidesAnUnpinnedPanel) {
    started();
    controller->tray->show();
    // Asked for from a running app, so not a first run; the unpinned tray panel is hidden.
    controller->showSetupWindow(false);
    SetupWindow* first = setupWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->model().firstRun());
    EXPECT_FALSE(controller->tray->isVisible());
    controller->model.setTrayPin(TrayPinState::pinned);
    controller->tray->show();
    // With the panel pinned it stays visible, and the open window is reused instead of a new one
    // being built.
    controller->showSetupWindow(true);
    EXPECT_EQ(setupWindow(), first);
    EXPECT_TRUE(controller->tray->isVisible());
    // Closed, the next request builds a new window on the channels page.
    first->model().setStep(OnboardingStep::alerts);
    first->closeWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(setupWindow(), nullptr);
    controller->showSetupWindow(false);
    ASSERT_NE(setupWindow(), nullptr);
    EXPECT_EQ(setupWindow()->model().step(), OnboardingStep::channels);
}

TEST_F(ControllerSetup, TheVibecodersSectionGetsItsGroupBeforeLiveOnce) {
    writeRoster({channel("someone")});
    // No vibecoders group exists yet; live comes first.
    writeGroups({ChannelGroup::live(), group("news", GroupMode::liveStreams), ChannelGroup::idle()});
    started();
    commit(starters("vibecoders", 2));
    // The new group is put in front of live.
    EXPECT_EQ(groupIds(controller->model.groups()), (std::vector<std::string>{"vibecoders", "live", "news", "idle"}));
    for (const auto& pick : starters("vibecoders", 2)) EXPECT_EQ(groupOf(pick.channel.handle), "vibecoders");
    // Saved: a new launch reads the same.
    FileWriteQueue::shared().flush();
    // Read back through a fresh GroupStore after the flush, the order is the same.
    EXPECT_EQ(groupIds(GroupStore(state()).load(clock)), groupIds(controller->model.groups()));
    // Again: no group added, nothing reordered.
    controller->setGroupOrder({"live", "vibecoders", "news", "idle"});
    drainEvents();
    commit(starters("vibecoders", 3));
    EXPECT_EQ(groupIds(controller->model.groups()), (std::vector<std::string>{"live", "vibecoders", "news", "idle"}));
}

// Starters go into the group that exists after the commit: one found by its
// label, or the new one, whatever id the watcher gave it.
TEST_F(ControllerSetup, StartersAreFiledUnderAGroupThatExists) {
    struct Case {
        std::string name;
        std::vector<ChannelGroup> groups;
        std::string filedUnder;  // empty: the group added for the section
        std::size_t groupCount;
    };
    // Carries the section's label under a different id, so it can only be found by its label.
    ChannelGroup cams("mycams", "WEBCAMS", true, 2, GroupMode::liveStreams);
    const std::vector<Case> cases{
        {"no webcam group", {ChannelGroup::live(), ChannelGroup::idle()}, "", 3},
        {"a group of the section's label", {ChannelGroup::live(), cams, ChannelGroup::idle()}, "mycams", 3},
        {"the section's own id", {ChannelGroup::live(), ChannelGroup::webcam(), ChannelGroup::idle()}, "webcam", 3},
    };
    for (const auto& c : cases) {
        // A fresh state folder for each case, so groups from earlier cases cannot leak in.
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        writeRoster({channel("someone")});
        writeGroups(c.groups);
        make();
        int polls = 0;
        QObject::connect(controller.get(), &AppController::tickFinished, controller.get(), [&] { ++polls; });
        controller->start();
        ASSERT_TRUE(spinUntil([&] { return polls >= 1; })) << c.name;
        controller->commitOnboarding(starters("webcam", 2), {}, {});
        ASSERT_TRUE(spinUntil([&] { return polls >= 2; })) << c.name;
        const auto groups = controller->model.groups();
        // Three groups in every case: one is added only when no webcam group exists.
        EXPECT_EQ(groups.size(), c.groupCount) << c.name;
        for (const auto& pick : starters("webcam", 2)) {
            const std::string filed = groupOf(pick.channel.handle);
            EXPECT_TRUE(std::ranges::any_of(groups, [&](const ChannelGroup& g) { return g.id == filed; }))
                << c.name << ": " << filed;
            // With no fixed id, the test only checks that the starters were filed under some
            // existing group.
            if (!c.filedUnder.empty()) {
                EXPECT_EQ(filed, c.filedUnder) << c.name;
            }
        }
        controller->shutDown();
        controller.reset();
        FileWriteQueue::shared().flush();
    }
}

TEST_F(ControllerSetup, ExtrasAndTypedEntriesGoToLiveAndUnreadableOnesAreSkipped) {
    writeRoster({channel("someone")});
    started();
    const ChannelPick pick(channelIdOf("pickedone"), "Picked One", "pickedone", std::nullopt, std::nullopt);
    // The unreadable entry is skipped; "@typedone" is followed under the handle without its @.
    commit({}, {pick}, {"not a channel!", "@typedone"});
    EXPECT_EQ(groupOf("pickedone"), "live");
    EXPECT_EQ(groupOf("typedone"), "live");
    // someone, pickedone and typedone: three channels, with the skipped entry not among them.
    EXPECT_EQ(controller->watcher->currentChannels().size(), 3u);
}

TEST_F(ControllerSetup, TheFactsComeFromTheRosterTheAutostartEntryAndTheBus) {
    writeRoster({channel("someone")});
    started();
    const auto gather = [&] {
        std::optional<SetupInputs> got;
        // The facts arrive through a callback, so the loop is spun until it delivers them.
        controller->refreshSetupInputs([&](SetupInputs inputs) { got = inputs; });
        EXPECT_TRUE(spinUntil([&] { return got.has_value(); }));
        return got.value_or(SetupInputs{});
    };
    SetupInputs inputs = gather();
    EXPECT_EQ(inputs.channelCount, 1);
    EXPECT_TRUE(inputs.followedIds.contains("someone"));
    EXPECT_FALSE(inputs.signedIn);
    EXPECT_FALSE(inputs.loginItemEnabled);
    // No notification server answers on the test's bus.
    EXPECT_EQ(inputs.notifications, SetupNotificationAuthorization::denied);
    controller->setLoginItem(true);
    EXPECT_TRUE(fs::exists(config / "autostart" / "telvane.desktop"));
    EXPECT_TRUE(gather().loginItemEnabled);
    controller->setLoginItem(false);
    EXPECT_FALSE(fs::exists(config / "autostart" / "telvane.desktop"));
    EXPECT_FALSE(gather().loginItemEnabled);
}

TEST_F(ControllerSetup, TheAlertSettingIsWrittenAndOffAsksForNothing) {
    started();
    controller->setAlerts(false);
    EXPECT_FALSE(controller->model.settings().bannersEnabled);
    // Writes immediately rather than waiting for the delay, so the file can be read right after.
    controller->flushSettings(true);
    const auto written = nlohmann::json::parse(readState("settings.json"), nullptr, false);
    ASSERT_TRUE(written.is_object()) << readState("settings.json");
    // The fallback is true, so a missing key would fail the check just as a wrong value would.
    EXPECT_EQ(written.value("bannersEnabled", true), false);
    controller->setAlerts(true);
    EXPECT_TRUE(controller->model.settings().bannersEnabled);
}

// Picks still pending when the program quits are followed and written.
TEST_F(ControllerSetup, QuittingWithTheSetupOpenKeepsItsPicks) {
    writeRoster({channel("someone")});
    started();
    controller->showSetupWindow(false);
    SetupWindow* window = setupWindow();
    ASSERT_NE(window, nullptr);
    const StarterChannel rain = starterSection("ambient").channels.front();
    // The selection changes without any commit.
    window->model().editSelection([&](OnboardingSelection& s) { s.toggle(rain); });
    // The shutdown itself must commit the pending pick; the flush then gets channels.json onto
    // disk.
    controller->shutDown();
    FileWriteQueue::shared().flush();
    EXPECT_NE(readState("channels.json").find(rain.handle), std::string::npos) << readState("channels.json");
}
