/*
 * Tests the update prompt that InstallQuestion raises. QuestionFixture asks through
 * InstallQuestion::confirm with an AppActivation, records every answer the callback gets, and
 * reads the live prompt back through InstallQuestion::current(). With no window, or with a hidden
 * one, the box stands alone and stays on top; with a visible window it becomes a window-modal
 * sheet on it. Install, Later, Escape, closing the box and deleting its parent window each give
 * exactly one recorded answer. The activation role is regular while the prompt is up and accessory
 * after it.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QWidget>

#include "TelvaneUI/AppModel/AppActivation.h"
#include "TelvaneUI/Shell/InstallQuestion.h"

using namespace telvane;

namespace {

struct QuestionFixture : ::testing::Test {
    // The role callback does nothing; the tests read the role back through role().
    AppActivation activation{[](ActivationRole) {}};
    std::vector<bool> answers;

    InstallQuestion* ask(QWidget* window) {
        // Each call of the callback appends its answer, so a vector of one element proves the
        // prompt answered once.
        InstallQuestion::confirm(activation, window, [this](bool install) { answers.push_back(install); });
        return InstallQuestion::current();
    }
    // Flushes objects queued with deleteLater, so that a finished prompt is destroyed before the
    // next test asks again.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

}  // namespace

TEST_F(QuestionFixture, FreeStandingWindowAboveTheOthers) {
    InstallQuestion* question = ask(nullptr);
    ASSERT_NE(question, nullptr);
    QMessageBox* box = question->box();
    EXPECT_EQ(box->parentWidget(), nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(box->text(), "An update is ready");
    EXPECT_TRUE(box->informativeText().startsWith("Telvane restarts to install it;"));
    EXPECT_EQ(question->installButton()->text(), "Install and Relaunch");
    EXPECT_EQ(question->laterButton()->text(), "Later");
    EXPECT_EQ(activation.role(), ActivationRole::regular);  // while the question is up

    // A screenshot written beside the test binary for people to look at; save returns false if the
    // file can't be written.
    const QString shot = QCoreApplication::applicationDirPath() + "/install-question.png";
    EXPECT_TRUE(box->grab().save(shot));

    question->installButton()->click();
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    // Answering ends the prompt: current() no longer hands it out.
    EXPECT_EQ(InstallQuestion::current(), nullptr);
    EXPECT_EQ(activation.role(), ActivationRole::accessory);
}

TEST_F(QuestionFixture, EscapeAnswersLaterOnce) {
    InstallQuestion* question = ask(nullptr);
    ASSERT_NE(question, nullptr);
    QAbstractButton* later = question->laterButton();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(question->box(), &escape);
    // Escape has already answered Later, so neither this click nor finish(true) may add an answer;
    // answers stays {false} and not {false, false} or {false, true}.
    later->click();  // a second press changes nothing
    question->finish(true);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
}

TEST_F(QuestionFixture, ClosingTheWindowAnswersLater) {
    InstallQuestion* question = ask(nullptr);
    ASSERT_NE(question, nullptr);
    question->box()->close();
    EXPECT_EQ(answers, (std::vector<bool>{false}));
}

TEST_F(QuestionFixture, SheetOnVisibleSettingsWindow) {
    // Heap-made because the test deletes it while the prompt is up, which closes the sheet.
    auto* settings = new QWidget;
    settings->resize(640, 480);
    settings->show();
    InstallQuestion* question = ask(settings);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->box()->parentWidget(), settings);
    EXPECT_EQ(question->box()->windowModality(), Qt::WindowModal);
    // The settings window going away ends the sheet: "Later".
    delete settings;
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_EQ(activation.role(), ActivationRole::accessory);
}

TEST_F(QuestionFixture, HiddenSettingsWindowGetsNoSheet) {
    // Never shown, so the box can't be a sheet on it and gets no parent.
    QWidget settings;
    InstallQuestion* question = ask(&settings);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->box()->parentWidget(), nullptr);
    question->laterButton()->click();
    EXPECT_EQ(answers, (std::vector<bool>{false}));
}
