#pragma once

class QWidget;

namespace telvane {

// Draws a widget's text in the palette's secondary (placeholder) colour, and
// keeps doing so when the palette changes, as between light and dark.
void followSecondaryText(QWidget* widget);

}  // namespace telvane
