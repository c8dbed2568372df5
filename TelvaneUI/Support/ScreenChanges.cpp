#include "TelvaneUI/Support/ScreenChanges.h"

#include <QGuiApplication>
#include <QScreen>

namespace telvane {

ScreenChanges::ScreenChanges(QObject* parent) : QObject(parent) {
    for (QScreen* screen : QGuiApplication::screens()) watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        emit changed();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenChanges::changed);
}

void ScreenChanges::watch(QScreen* screen) {
    // A new geometry comes with a new usable area; that one is what windows keep to.
    connect(screen, &QScreen::availableGeometryChanged, this, &ScreenChanges::changed);
}

}  // namespace telvane
