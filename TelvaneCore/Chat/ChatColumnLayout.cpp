/*
 * Works out a chat column's header, title, left edge line and content frames from the column size,
 * and picks the column's colours from a theme palette.
 */
#include "TelvaneCore/Chat/ChatColumnLayout.h"

#include <algorithm>

#include "TelvaneCore/Model/PipShelf.h"

namespace telvane {

namespace {

constexpr double titleInsetX = 12;
constexpr double titleInsetY = 7;
constexpr double titleHeight = 14;

}  // namespace

ChatColumnLayout ChatColumnLayout::of(Size column) {
    const double w = column.width;
    const double h = column.height;
    const double header = PipShelf::columnHeaderHeight;
    const double hairline = PipShelf::columnHairline;
    ChatColumnLayout layout;
    // The header's y of h minus its height puts it at the top, since the origin is bottom left.
    // Each width and height clamps at 0, so a column thinner than the hairline gets empty frames.
    layout.header = {hairline, h - header, std::max(w - hairline, 0.0), header};
    // The title frame is in the header's own space, inset from its corner.
    layout.title = {titleInsetX, titleInsetY, std::max(layout.header.width - 2 * titleInsetX, 0.0), titleHeight};
    layout.edge = {0, 0, hairline, h};
    layout.content = {hairline, 0, std::max(w - hairline, 0.0), std::max(h - header, 0.0)};
    return layout;
}

ChatColumnLayout::Look ChatColumnLayout::look(const ThemePalette& palette) {
    return {
        .background = palette.chromeNS, .edge = palette.overlayInkNSAt(edgeInkOpacity), .title = palette.textChromeNS};
}

}  // namespace telvane
