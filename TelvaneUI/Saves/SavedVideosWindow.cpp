/*
 * A top-level titled window that holds one SavedVideosView, with its minimum and starting sizes
 * set and the close keys installed. Closing it, or calling tearDown on a window that never showed,
 * runs onClose at most once.
 */
#include "TelvaneUI/Saves/SavedVideosWindow.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "TelvaneCore/Saves/SavedVideosTexts.h"
#include "TelvaneUI/Saves/SavedVideosView.h"
#include "TelvaneUI/Support/CloseKeys.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

SavedVideosWindow::SavedVideosWindow(AppModel& model, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent, Qt::Window), onClose_(std::move(onClose)) {
    setObjectName(QStringLiteral("saves.window"));
    setWindowTitle(toQString(SavedVideosTexts::windowTitle));
    setMinimumSize(minimumWidth, minimumHeight);
    resize(initialWidth, initialHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new SavedVideosView(model, this);
    layout->addWidget(view_);
    CloseKeys::install(this);
}

void SavedVideosWindow::tearDown() {
    if (tornDown_) return;
    tornDown_ = true;
    // tornDown_ stops repeat calls. std::exchange empties onClose_ before the call, so the
    // callback can never run twice.
    if (onClose_) std::exchange(onClose_, nullptr)();
}

void SavedVideosWindow::closeEvent(QCloseEvent* event) {
    tearDown();
    QWidget::closeEvent(event);
}

}  // namespace telvane
