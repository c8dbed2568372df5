/*
 * Maps each placement kind to how its panel is drawn, and moves a placement into or out of the
 * full-screen column. Entering the column records whether the chat was parked, so that leaving
 * returns it to parked rather than to the drawer.
 */
#include "TelvaneCore/Chat/ChatPlacement.h"

namespace telvane {

ChatPlacement::Look ChatPlacement::look() const {
    switch (kind_) {
        case Kind::parked:
            return {.abovePlayer = false,
                    .alpha = 0,
                    .takesMouse = false,
                    .shadow = false,
                    .columnChrome = false,
                    .watchdogParked = true};
        case Kind::column:
            return {.abovePlayer = true,
                    .alpha = 1,
                    .takesMouse = true,
                    .shadow = true,
                    .columnChrome = true,
                    .watchdogParked = false};
        // A drawer breaks out of the switch and shares the closing return, which gives a visible,
        // mouse-taking panel without column chrome.
        case Kind::drawer: break;
    }
    return {.abovePlayer = false,
            .alpha = 1,
            .takesMouse = true,
            .shadow = true,
            .columnChrome = false,
            .watchdogParked = false};
}

// For example, parked().intoColumn() gives column(true), and its outOfColumn() gives parked()
// again.
ChatPlacement ChatPlacement::intoColumn() const { return isColumn() ? *this : column(isParked()); }

ChatPlacement ChatPlacement::outOfColumn() const {
    if (!isColumn()) return *this;
    return fromParked_ ? parked() : drawer();
}

}  // namespace telvane
