#pragma once

#include <span>
#include <string_view>

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace telvane {

// The symbols the windows name ("chevron.left", "heart.fill", "xmark"…),
// drawn from the symbolic icons bundled under Resources/icons. One table maps
// each name to its file; where the set has no filled twin, the filled and the
// outlined name share a drawing. An unknown name gives a null icon or pixmap.
namespace SymbolIcons {

// Every name the table knows, in the table's order.
std::span<const std::string_view> names();
// The resource path of a name's drawing; empty when the name is unknown.
QString resourcePath(std::string_view name);
// An icon drawn at any size, in `tint` (an invalid colour keeps the drawing's
// own grey); disabled icons are drawn at reduced opacity.
QIcon icon(std::string_view name, const QColor& tint = QColor());
// The symbol in a square of `logicalSize` points, every painted pixel in
// `tint` (its alpha times the drawing's own), at `devicePixelRatio`.
QPixmap pixmap(std::string_view name, int logicalSize, const QColor& tint, qreal devicePixelRatio);

}  // namespace SymbolIcons

}  // namespace telvane
