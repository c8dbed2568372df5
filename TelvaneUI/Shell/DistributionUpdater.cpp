/*
 * Answers every update check with an informational message box, since this updater finds and
 * installs nothing. A check stamps its time, shows or re-raises the one box held in a guarded
 * pointer, then reports the cycle finished. While the box exists the showingAlert callback has
 * been told true; the box's destruction tells it false.
 */
#include "TelvaneUI/Shell/DistributionUpdater.h"

#include <QMessageBox>

#include "TelvaneCore/Shell/UpdateCheckText.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

// An open box is deleted with the updater. A closed box has already deleted itself, leaving the
// guarded pointer null, so nothing is deleted twice.
DistributionUpdater::~DistributionUpdater() { delete answer_.data(); }

void DistributionUpdater::checkForUpdates() {
    lastCheck_ = Date::now();
    showAnswer();
    if (callbacks_.cycleFinished) callbacks_.cycleFinished();
}

void DistributionUpdater::showAnswer() {
    // A second check brings the open answer forward.
    if (!answer_) {
        auto* box = new QMessageBox(QMessageBox::Information, toQString(UpdateCheckText::title),
                                    toQString(UpdateCheckText::message), QMessageBox::Ok);
        box->setInformativeText(toQString(UpdateCheckText::informative()));
        box->setWindowModality(Qt::NonModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        // While it is open the program counts as one with a window.
        if (callbacks_.showingAlert) callbacks_.showingAlert(true);
        QObject::connect(box, &QObject::destroyed, [showing = callbacks_.showingAlert] {
            if (showing) showing(false);
        });
        answer_ = box;
    }
    answer_->show();
    answer_->raise();
    answer_->activateWindow();
}

}  // namespace telvane
