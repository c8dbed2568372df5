#pragma once

// The settings window and the tray's menu of the program on a test desktop,
// reached as a user reaches them: clicks where the program drew what is to
// be clicked. Where that is comes from the program's own layout: the same
// window, or a menu of the same items, built here offscreen at the size the
// program's has on the screen.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

#include <memory>
#include <optional>
#include <string>

#include "DesktopAppRun.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Settings/SettingsWindow.h"

namespace telvane::test {

// The settings window as the program lays it out, built here at a size.
class SettingsLayout {
public:
    explicit SettingsLayout(QSize size) {
        // The window's menu bar takes its height above the panes, as the program's does.
        auto* bar = new QMenuBar;
        for (const char* title : {"Telvane", "Edit", "Window"}) bar->addMenu(QString::fromLatin1(title));
        window_ = std::make_unique<SettingsWindow>(model_, nullptr, bar);
        window_->resize(size);
        window_->show();
        settle();
    }

    // The middle of the sidebar's row titled `title`.
    std::optional<QPoint> sidebarRow(const QString& title) const {
        auto* sidebar = window_->findChild<QListWidget*>(QStringLiteral("settings.sidebar"));
        const auto rows = sidebar != nullptr ? sidebar->findItems(title, Qt::MatchExactly) : QList<QListWidgetItem*>();
        if (rows.isEmpty()) return std::nullopt;
        return sidebar->viewport()->mapTo(window_.get(), sidebar->visualItemRect(rows.front()).center());
    }

    // The middle of the control named `name` on `pane`.
    std::optional<QPoint> control(SettingsPane pane, const char* name) {
        window_->showPane(pane);
        settle();
        const auto* widget = window_->findChild<QWidget*>(QString::fromLatin1(name));
        if (widget == nullptr || !widget->isVisible()) return std::nullopt;
        return widget->mapTo(window_.get(), widget->rect().center());
    }

private:
    static void settle() {
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
    }

    AppModel model_{Date::now()};
    std::unique_ptr<SettingsWindow> window_;
};

}  // namespace telvane::test
