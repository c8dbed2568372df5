/*
 * Asks whether to install an update now, through a message box owned by an InstallQuestion object
 * that lives until its single answer. confirm marks the install question as an open app window and
 * wraps the caller's completion so that it clears that mark. It then shows the question as a
 * window-modal sheet on a visible window, or as a centred free-standing box. Every way the box can
 * end leads into finish, which delivers the answer once, clears the process-wide current pointer
 * and schedules the object's own deletion.
 */
#include "TelvaneUI/Shell/InstallQuestion.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "TelvaneCore/Shell/InstallQuestionText.h"
#include "TelvaneUI/AppModel/AppActivation.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// Guarded pointer to the question shown last; it reads null once that object is destroyed.
QPointer<InstallQuestion> currentQuestion;

}  // namespace

InstallQuestion* InstallQuestion::current() { return currentQuestion.data(); }

void InstallQuestion::confirm(AppActivation& activation, QWidget* window, Answer completion) {
    activation.openAppWindows.insert(AppWindow::installQuestion);
    activation.recompute();
    QPointer<AppActivation> activationRef(&activation);
    // The activation may be gone by the time the answer arrives; then only the caller's completion
    // runs.
    Answer wrapped = [activationRef, completion = std::move(completion)](bool install) {
        if (activationRef) {
            activationRef->openAppWindows.erase(AppWindow::installQuestion);
            activationRef->recompute();
        }
        if (completion) completion(install);
    };
    const bool asSheet = window != nullptr && window->isVisible();
    if (asSheet) {
        window->raise();
        window->activateWindow();
    }
    // The object owns itself: no one keeps this pointer, and finish deletes it later.
    auto* question = new InstallQuestion(asSheet ? window : nullptr, std::move(wrapped));
    question->show();
}

InstallQuestion::InstallQuestion(QWidget* sheetParent, Answer answer)
    : box_(new QMessageBox(sheetParent)), answer_(std::move(answer)), sheet_(sheetParent != nullptr) {
    box_->setIcon(QMessageBox::Information);
    box_->setWindowTitle(toQString(AppIdentity::productName));
    box_->setText(toQString(InstallQuestionText::message));
    box_->setInformativeText(toQString(InstallQuestionText::informative()));
    install_ = box_->addButton(toQString(InstallQuestionText::installButton), QMessageBox::AcceptRole);
    later_ = box_->addButton(toQString(InstallQuestionText::laterButton), QMessageBox::RejectRole);
    box_->setDefaultButton(qobject_cast<QPushButton*>(install_));
    box_->setEscapeButton(later_);
    // Any way the box ends (a button, Escape, closing it, the sheet's window
    // closing) is an answer; only the first button installs.
    connect(box_, &QMessageBox::finished, this, [this] { finish(box_ && box_->clickedButton() == install_); });
    // The box going away with its window (a sheet whose window was destroyed)
    // is "Later"; it is half torn down by then, so it is not touched again.
    connect(box_, &QObject::destroyed, this, [this] {
        box_.clear();
        finish(false);
    });
}

InstallQuestion::~InstallQuestion() {
    if (box_) box_->deleteLater();
}

void InstallQuestion::show() {
    currentQuestion = this;
    if (sheet_) {
        box_->setWindowModality(Qt::WindowModal);
        box_->open();
        return;
    }
    box_->setWindowModality(Qt::NonModal);
    box_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box_->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = box_->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        box_->move(frame.topLeft());
    }
    box_->show();
    box_->raise();
    box_->activateWindow();
}

void InstallQuestion::finish(bool install) {
    // A second ending, such as finished followed by destroyed, finds the answer already taken and
    // does nothing.
    if (!answer_) return;
    Answer answer = std::exchange(answer_, nullptr);
    if (!box_.isNull()) box_->hide();
    if (currentQuestion == this) currentQuestion = nullptr;
    // Deletion is deferred so the box signal that called finish returns before this object and its
    // lambdas go away; the answer runs last, after all bookkeeping.
    deleteLater();
    answer(install);
}

}  // namespace telvane
