#pragma once

#include <memory>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>
#include <QStyle>

#include "../AppModel/RecordingActions.h"
#include "../Support/Clicks.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Settings/SettingsWindow.h"
#include "TelvaneUI/Support/LookPalette.h"

namespace telvane::test {

// The two looks the settings window is drawn in.
struct SettingsLook {
    const char* name;
    bool dark;
};
inline constexpr SettingsLook settingsLooks[] = {{"light", false}, {"dark", true}};

inline QPalette settingsPalette(bool dark) { return lookPalette(dark); }

// A key as the keyboard gives it: down, then up.
inline void pressKey(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

inline void typeText(QWidget* target, const QString& text) {
    for (const QChar c : text) pressKey(target, 0, QString(c));
}

// A click on the middle of a button, as the pointer gives it.
inline void clickButton(QAbstractButton* button) { leftClick(button, QPointF(button->rect().center())); }

// A click on the settings sidebar's row titled `title`; false when there is none.
inline bool clickSidebarRow(QWidget& window, const QString& title) {
    auto* sidebar = window.findChild<QListWidget*>(QStringLiteral("settings.sidebar"));
    if (sidebar == nullptr) return false;
    const auto rows = sidebar->findItems(title, Qt::MatchExactly);
    if (rows.isEmpty()) return false;
    leftClick(sidebar->viewport(), QPointF(sidebar->visualItemRect(rows.front()).center()));
    return true;
}

// A settings window over a model whose controller records each call.
struct SettingsRig {
    AppModel model{Date::fromUnix(1'800'000'000)};
    std::shared_ptr<RecordingActions> actions = std::make_shared<RecordingActions>();
    std::unique_ptr<SettingsWindow> window;

    SettingsRig() { model.setActions(actions); }

    SettingsWindow& open(std::optional<SettingsPane> initial = std::nullopt) {
        window = std::make_unique<SettingsWindow>(model, &actions->defaults, nullptr, initial);
        window->show();
        return *window;
    }

    template <class Widget>
    Widget* find(const char* name) const {
        return window->findChild<Widget*>(QString::fromLatin1(name));
    }

    std::optional<std::string> lastPane() const { return actions->defaults.string(SettingsWindow::lastPaneKey); }
};

}  // namespace telvane::test
