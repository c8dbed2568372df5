/*
 * Converts between Qt's top-down screen coordinates and the rules' y-up space. The flip uses the
 * bottom edge of the primary screen, and helpers list screens, the primary usable frame and the
 * pointer in that space. Window positions are rounded back to whole Qt pixels.
 */
#include "TelvaneUI/Support/Screens.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace telvane::Screens {

namespace {

// Laptop panels by their connector names on Linux.
bool isBuiltIn(const QScreen& screen) {
    const QString name = screen.name();
    // Connector names with these prefixes count as built-in panels; every other name does not.
    return name.startsWith(QLatin1String("eDP")) || name.startsWith(QLatin1String("LVDS")) ||
           name.startsWith(QLatin1String("DSI"));
}

}  // namespace

ScreenSpace space() {
    const QScreen* main = QGuiApplication::primaryScreen();
    // With no primary screen, the space is built with a height of zero.
    if (main == nullptr) return ScreenSpace(0);
    const QRect frame = main->geometry();
    // Example: a primary screen at y 0 and 1080 tall gives 1080; one at y −200 and 1080 tall gives
    // 880.
    return ScreenSpace(frame.y() + frame.height());
}

std::vector<DisplayInfo> currentScreens() {
    const ScreenSpace flip = space();
    std::vector<DisplayInfo> out;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // Each entry holds the full geometry, the usable area and the built-in flag, in Qt's
        // screen order.
        out.push_back(
            {fromQt(flip, screen->geometry()), fromQt(flip, screen->availableGeometry()), isBuiltIn(*screen)});
    }
    return out;
}

std::optional<Rect> mainVisibleFrame() {
    const QScreen* main = QGuiApplication::primaryScreen();
    if (main == nullptr) return std::nullopt;
    return fromQt(space(), main->availableGeometry());
}

Point pointerLocation() { return fromQt(space(), QCursor::pos()); }

Point fromQt(const ScreenSpace& space, QPoint point) {
    return space.pointFromTopDown({static_cast<double>(point.x()), static_cast<double>(point.y())});
}

QPoint windowPosition(const ScreenSpace& space, const Rect& frame) {
    const Rect topDown = space.rectToTopDown(frame);
    // Rounds to the nearest pixel, so 10.5 becomes 11.
    return {static_cast<int>(std::lround(topDown.x)), static_cast<int>(std::lround(topDown.y))};
}

QRect toQt(const ScreenSpace& space, const Rect& frame) {
    // Only the position is converted; width and height are rounded as they are, since flipping
    // leaves sizes alone.
    return {windowPosition(space, frame),
            QSize(static_cast<int>(std::lround(frame.width)), static_cast<int>(std::lround(frame.height)))};
}

Rect fromQt(const ScreenSpace& space, const QRect& rect) {
    return space.rectFromTopDown({static_cast<double>(rect.x()), static_cast<double>(rect.y()),
                                  static_cast<double>(rect.width()), static_cast<double>(rect.height())});
}

}  // namespace telvane::Screens
