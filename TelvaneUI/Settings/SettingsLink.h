#pragma once

class QPushButton;
class QString;

namespace telvane {

// A button drawn as a link, in the palette's link colour, named `name` for
// tests: the panes' way to another page, pane or window.
QPushButton* settingsLink(const QString& title, const char* name);

}  // namespace telvane
