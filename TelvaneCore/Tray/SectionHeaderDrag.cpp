/*
 * Keeps a single flag, dragging_, which the first qualifying move sets and the release clears.
 */
#include "TelvaneCore/Tray/SectionHeaderDrag.h"

namespace telvane {

namespace {

// Inclusive, so a move of exactly 4 pt (dx 4, dy 0) counts as a drag.
bool sectionHeaderDragReached(double dx, double dy) { return dx * dx + dy * dy >= SectionHeaderDrag::thresholdSquared; }

}  // namespace

SectionHeaderDrag::Call SectionHeaderDrag::changed(double dx, double dy, bool isMovable) {
    // Once dragging, later moves keep reporting dragChanged, even back inside the threshold.
    if (!dragging_ && isMovable && sectionHeaderDragReached(dx, dy)) dragging_ = true;
    return dragging_ ? Call::dragChanged : Call::none;
}

SectionHeaderDrag::Call SectionHeaderDrag::ended(double dx, double dy) {
    if (dragging_) {
        dragging_ = false;
        return Call::dragEnded;
    }
    // Moved off a header that may not move: neither click nor drag.
    return sectionHeaderDragReached(dx, dy) ? Call::none : Call::toggle;
}

std::string_view SectionHeaderDrag::tooltip(bool isMovable) {
    return isMovable ? "Click to open or close \u00b7 drag to reorder" : "Click to open or close";
}

}  // namespace telvane
