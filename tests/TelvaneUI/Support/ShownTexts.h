#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QStringList>
#include <QWidget>

namespace telvane::test {

// What a window shows or reads out, shown now or on another of its pages:
// its title, labels, buttons, list rows, choice lists, tool tips and
// accessible names, one a line.
inline QString shownTexts(const QWidget& window) {
    QStringList shown{window.windowTitle()};
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(widget)) shown << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) shown << button->text();
        if (const auto* choices = qobject_cast<const QComboBox*>(widget)) {
            for (int i = 0; i < choices->count(); ++i) shown << choices->itemText(i);
        }
        if (const auto* list = qobject_cast<const QListWidget*>(widget)) {
            for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
        }
        shown << widget->accessibleName() << widget->toolTip();
    }
    return shown.join(QLatin1Char('\n'));
}

// Places and features of another desktop than Linux's, which no text of
// the program names (it names the tray, the file manager, the keyring).
inline constexpr const char* otherDesktopWords[] = {"menu bar",        "Dock",
                                                    "Finder",          "Safari",
                                                    "Keychain",        "this Mac",
                                                    "macOS",           "Application Support",
                                                    "System Settings", "System Preferences",
                                                    "\u2318",          "Notification Center"};

}  // namespace telvane::test
