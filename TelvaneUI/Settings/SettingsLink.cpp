/*
 * Builds a flat, borderless push button that looks like a left-aligned link in the palette's link
 * colour, with a hand cursor and the given object name.
 */
#include "TelvaneUI/Settings/SettingsLink.h"

#include <QPushButton>

namespace telvane {

QPushButton* settingsLink(const QString& title, const char* name) {
    auto* button = new QPushButton(title);
    button->setObjectName(QString::fromLatin1(name));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: palette(link); border: none; padding: 2px 0; text-align: left; }"));
    return button;
}

}  // namespace telvane
