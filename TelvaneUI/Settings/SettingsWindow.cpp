#include "TelvaneUI/Settings/SettingsWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QVBoxLayout>

#include "TelvaneCore/Settings/SettingsPane.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

SettingsWindow::SettingsWindow(AppModel& model, QMenuBar* menuBar, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(model) {
    setWindowTitle(QStringLiteral("Settings"));
    setMinimumSize(minimumWidth, minimumHeight);
    resize(initialWidth, initialHeight);
    auto* layout = new QHBoxLayout(this);
    if (menuBar != nullptr) layout->setMenuBar(menuBar);

    auto* sidebar = new QListWidget(this);
    sidebar->setFixedWidth(200);
    for (const auto& section : SettingsPane::sidebar()) {
        for (const SettingsPane pane : section.panes) sidebar->addItem(toQString(pane.title()));
    }
    layout->addWidget(sidebar);

    auto* body = new QVBoxLayout;
    auto* note = new QLabel(QStringLiteral("These settings are not part of this build yet. Telvane keeps the "
                                           "settings it has in \"settings.json\" in its state folder."),
                            this);
    note->setWordWrap(true);
    body->addWidget(note);
    body->addStretch(1);
    layout->addLayout(body, 1);
    if (model_.requestedSettingsPane()) {
        const auto title = toQString(model_.requestedSettingsPane()->title());
        const auto found = sidebar->findItems(title, Qt::MatchExactly);
        if (!found.isEmpty()) sidebar->setCurrentItem(found.front());
    }
}

void SettingsWindow::closeEvent(QCloseEvent* event) {
    if (onClose) onClose();
    QWidget::closeEvent(event);
}

void SettingsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        model_.closeSettingsWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace telvane
