/*
 * Builds the widget palette for offscreen drawing. Light uses the current style's standard palette
 * as it is. Dark uses the same palette with fixed greys for the window, text, base and button
 * roles and a blue link colour.
 */
#include "TelvaneUI/Support/LookPalette.h"

#include <QApplication>
#include <QColor>
#include <QStyle>

namespace telvane {

QPalette lookPalette(bool dark) {
    QPalette palette = QApplication::style()->standardPalette();
    if (!dark) return palette;
    const QColor window(0x2b, 0x2b, 0x2b), text(0xee, 0xee, 0xee), base(0x1f, 0x1f, 0x1f);
    // Only the Active and Inactive groups are recoloured. The Disabled group keeps the style's
    // standard colours.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::AlternateBase, window);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
        palette.setColor(group, QPalette::Mid, QColor(0x55, 0x55, 0x55));
        palette.setColor(group, QPalette::Light, QColor(0x50, 0x50, 0x50));
        palette.setColor(group, QPalette::Dark, QColor(0x20, 0x20, 0x20));
        palette.setColor(group, QPalette::Link, QColor(0x6c, 0xa8, 0xff));
    }
    return palette;
}

}  // namespace telvane
