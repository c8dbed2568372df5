/*
 * Tests UpdaterParts against a fake Updater whose start stores the callbacks, so each test plays
 * the updater by calling those callbacks directly. The fixture's quiet test combines the open pip
 * count, tray visibility and settings window visibility through QuietMoment::isQuiet. Its
 * confirmInstall hook records each question's completion, so a test can answer later with true or
 * false. Some work is deferred, so tests drain posted events before checking it. The last two
 * tests use the real DistributionUpdater instead of the fake.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

#include "TelvaneCore/Shell/QuietMoment.h"
#include "TelvaneUI/AppModel/AppActivation.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Shell/DistributionUpdater.h"
#include "TelvaneUI/Shell/UpdaterParts.h"

using namespace telvane;

namespace {

// One fixed instant for every AppModel here, also used as the fake's last check date so the
// mirrored value compares exactly.
const Date updaterPartsT0{800000000};

// Each override only stores or returns a plain field or bumps a counter, so tests set the
// updater's state directly and count the calls made into it.
class FakeUpdater : public Updater {
public:
    // Kept from the latest start; tests call these as the updater would.
    Callbacks callbacks;
    bool checks = false;
    bool downloads = false;
    std::optional<Date> lastCheck;
    int userChecks = 0;
    // Lets a test show that a second parts.start does not start the updater again.
    int starts = 0;

    void start(Callbacks c) override {
        ++starts;
        callbacks = std::move(c);
    }
    bool automaticallyChecks() const override { return checks; }
    void setAutomaticallyChecks(bool on) override { checks = on; }
    bool automaticallyDownloads() const override { return downloads; }
    void setAutomaticallyDownloads(bool on) override { downloads = on; }
    std::optional<Date> lastUpdateCheckDate() const override { return lastCheck; }
    // Counts checks the parts ask for; a test expects this to move from 0 to 1 only after posted
    // events are drained.
    void checkForUpdates() override { ++userChecks; }
};

struct UpdatesFixture : ::testing::Test {
    AppModel model{updaterPartsT0};
    AppActivation activation{[](ActivationRole) {}};
    QWidget settingsWindow;
    // The application's quiet test, as the controller gives it.
    UpdaterParts parts{model, activation, [this] {
                           return QuietMoment::isQuiet(parts.openPips(), model.trayVisible(), false,
                                                       settingsWindow.isVisible());
                       }};
    FakeUpdater updater;
    int installs = 0;
    int questions = 0;
    // The completion handed to the last question; calling it stands in for the user's reply.
    UpdaterParts::Completion answer;

    // The hook is replaced before start, so every question lands in the counter and answer rather
    // than the default hook.
    void SetUp() override {
        parts.confirmInstall = [this](QWidget*, UpdaterParts::Completion completion) {
            ++questions;
            answer = std::move(completion);
        };
        parts.start(updater);
    }
    // Announces a version ready to install on quit, with an install action that just counts.
    void report(std::string version) {
        updater.callbacks.willInstallOnQuit(std::move(version), [this] { ++installs; });
    }
};

// Runs only events already posted, which is where deferred work from the parts takes place.
void updaterPartsDrainEvents() { QCoreApplication::sendPostedEvents(); }

}  // namespace

// With no pips, tray or settings window, the moment is quiet, so the report installs at once and
// nothing stays waiting.
TEST_F(UpdatesFixture, QuietReportInstallsWithoutQuestion) {
    report("2.1");
    EXPECT_EQ(installs, 1);
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(model.waitingUpdate(), std::nullopt);
}

// Each change to the pip count or tray visibility re-tests quietness, and the install runs only
// once both have cleared.
TEST_F(UpdatesFixture, WaitsForLastPlayerAndPanel) {
    parts.setOpenPips(1);
    model.setTrayVisible(true);
    report("2.1");
    EXPECT_EQ(installs, 0);
    EXPECT_EQ(model.waitingUpdate(), "2.1");
    parts.setOpenPips(0);  // the panel is still up
    EXPECT_EQ(installs, 0);
    model.setTrayVisible(false);
    EXPECT_EQ(installs, 1);
    EXPECT_EQ(model.waitingUpdate(), std::nullopt);
}

// Closing the window makes the moment quiet, but the install happens only when posted events run,
// not inside close.
TEST_F(UpdatesFixture, ClosingAWindowInstallsOnTheNextTurn) {
    settingsWindow.show();
    report("2.1");
    settingsWindow.close();
    EXPECT_EQ(installs, 0);
    updaterPartsDrainEvents();
    EXPECT_EQ(installs, 1);
}

TEST_F(UpdatesFixture, UpdateItemAsksOnceAndLaterKeepsItWaiting) {
    parts.setOpenPips(1);
    report("2.1");
    // The first press of the update item asks the question through confirmInstall.
    parts.installOrCheckUpdate(nullptr);
    EXPECT_TRUE(parts.askingToInstall());
    int raised = 0;
    // A second press must not ask again; it only calls openQuestionWindow to raise the open
    // question.
    parts.openQuestionWindow = [&] {
        ++raised;
        return static_cast<QWidget*>(nullptr);
    };
    parts.installOrCheckUpdate(nullptr);  // only brings the question forward
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(raised, 1);

    parts.setOpenPips(0);  // quiet, but the question is up
    EXPECT_EQ(installs, 0);
    // Saying no closes the question but keeps 2.1 waiting without installing.
    answer(false);
    EXPECT_FALSE(parts.askingToInstall());
    EXPECT_EQ(installs, 0);
    EXPECT_EQ(model.waitingUpdate(), "2.1");
    parts.installer().installIfQuiet();  // the moment can be quiet again
    EXPECT_EQ(installs, 1);
}

// A yes installs even with two pips still open.
TEST_F(UpdatesFixture, YesInstallsAtOnce) {
    parts.setOpenPips(2);
    report("2.1");
    parts.installOrCheckUpdate(nullptr);
    answer(true);
    EXPECT_EQ(installs, 1);
    EXPECT_FALSE(parts.askingToInstall());
}

// The check is deferred: the model shows it starting until events drain, then the updater is asked
// once and the flag clears.
TEST_F(UpdatesFixture, UpdateItemWithNothingWaitingStartsACheck) {
    parts.installOrCheckUpdate(nullptr);
    EXPECT_TRUE(model.updateCheckStarting());
    EXPECT_EQ(updater.userChecks, 0);
    updaterPartsDrainEvents();
    EXPECT_FALSE(model.updateCheckStarting());
    EXPECT_EQ(updater.userChecks, 1);
}

TEST_F(UpdatesFixture, NewerReportReplacesAndAbortDrops) {
    parts.setOpenPips(1);
    int older = 0;
    // The older install action is replaced by the 2.2 report, so it never runs.
    updater.callbacks.willInstallOnQuit("2.1", [&] { ++older; });
    report("2.2");
    EXPECT_EQ(model.waitingUpdate(), "2.2");
    updater.callbacks.aborted();  // also what quitting does: nothing installs
    EXPECT_EQ(model.waitingUpdate(), std::nullopt);
    parts.setOpenPips(0);
    EXPECT_EQ(older + installs, 0);
}

// The model's automatic updates flag needs both checks and downloads on; a refresh with nothing
// changed sends no signal, so the count stays at 1.
TEST_F(UpdatesFixture, MirrorsUpdaterIntoModelOnlyOnChange) {
    int automaticSignals = 0;
    QObject::connect(&model, &AppModel::automaticUpdatesChanged, [&] { ++automaticSignals; });
    updater.checks = true;
    parts.refreshUpdateState();
    EXPECT_FALSE(model.automaticUpdates());  // downloads still off
    updater.downloads = true;
    updater.lastCheck = updaterPartsT0;
    // Finishing a cycle refreshes the mirrored state too, including the last check date.
    updater.callbacks.cycleFinished();
    EXPECT_TRUE(model.automaticUpdates());
    EXPECT_EQ(model.lastUpdateCheck(), updaterPartsT0);
    parts.refreshUpdateState();
    EXPECT_EQ(automaticSignals, 1);
    EXPECT_EQ(updater.starts, 1);
    parts.start(updater);
    EXPECT_EQ(updater.starts, 1);
}

// Showing the update window or an alert makes the role regular, and hiding it returns the role to
// accessory.
TEST_F(UpdatesFixture, UpdaterWindowsMakeTheApplicationRegular) {
    updater.callbacks.showingUpdate(true);
    EXPECT_EQ(activation.role(), ActivationRole::regular);
    updater.callbacks.showingUpdate(false);
    EXPECT_EQ(activation.role(), ActivationRole::accessory);
    updater.callbacks.showingAlert(true);
    EXPECT_TRUE(activation.openAppWindows.contains(AppWindow::updateAlert));
    EXPECT_EQ(activation.role(), ActivationRole::regular);
    updater.callbacks.showingAlert(false);
    EXPECT_EQ(activation.role(), ActivationRole::accessory);
}

// With an always-quiet test, a check on the distribution updater finishes with nothing pending and
// records a check date.
TEST(DistributionUpdater, NeverFindsAnUpdate) {
    AppModel model{updaterPartsT0};
    AppActivation activation{[](ActivationRole) {}};
    UpdaterParts parts{model, activation, [] { return true; }};
    DistributionUpdater updater;
    parts.start(updater);
    parts.installOrCheckUpdate(nullptr);
    updaterPartsDrainEvents();
    EXPECT_FALSE(parts.installer().hasPending());
    EXPECT_EQ(model.waitingUpdate(), std::nullopt);
    EXPECT_FALSE(model.automaticUpdates());
    EXPECT_TRUE(model.lastUpdateCheck().has_value());  // the check ran and finished
    EXPECT_FALSE(model.updateCheckStarting());
}

TEST(DistributionUpdater, ACheckSaysInASmallWindowThatUpdatesComeFromTheDistribution) {
    AppModel model{updaterPartsT0};
    AppActivation activation{[](ActivationRole) {}};
    UpdaterParts parts{model, activation, [] { return true; }};
    DistributionUpdater updater;
    parts.start(updater);
    // Counts visible message boxes among top-level widgets, to show that asking again opens no
    // second box.
    const auto answers = [] {
        int n = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible()) ++n;
        }
        return n;
    };
    parts.installOrCheckUpdate(nullptr);
    drainEvents();
    QMessageBox* answer = updater.answer();
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(answer->isVisible());
    EXPECT_EQ(answer->windowTitle(), "Software Update");
    EXPECT_EQ(answer->text(), "Updates come from your distribution");
    EXPECT_TRUE(answer->informativeText().contains("distribution's packages")) << answer->informativeText().toStdString();
    EXPECT_TRUE(activation.openAppWindows.contains(AppWindow::updateAlert));
    EXPECT_TRUE(model.lastUpdateCheck().has_value());

    // Asked again, the same window comes forward.
    parts.installOrCheckUpdate(nullptr);
    drainEvents();
    EXPECT_EQ(updater.answer(), answer);
    EXPECT_EQ(answers(), 1);

    // Its button closes it, and the program no longer counts it as open.
    answer->button(QMessageBox::Ok)->click();
    // Delivering pending deferred deletes lets the closed box go away before the counts are
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(updater.answer(), nullptr);
    EXPECT_EQ(answers(), 0);
    EXPECT_FALSE(activation.openAppWindows.contains(AppWindow::updateAlert));
}
