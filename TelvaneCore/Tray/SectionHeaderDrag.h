#pragma once

#include <string_view>

namespace telvane {

// Decides whether a press on a section header (tidy, quiet and dense) is a
// click, which opens or closes the section, or a drag, which reorders the
// groups. The header's pointer handler feeds it the press's translation on
// screen at each move and at the release, and calls what comes back. A
// drag starts only on a movable header, after 4 pt of movement; from then
// on the release ends the drag, wherever the pointer is.
class SectionHeaderDrag {
public:
    // 4 pt, compared squared.
    static constexpr double thresholdSquared = 16;

    enum class Call { none, dragChanged, dragEnded, toggle };

    // The pointer moved to (dx, dy) from where it was pressed.
    Call changed(double dx, double dy, bool isMovable);
    // The press ended at (dx, dy).
    Call ended(double dx, double dy);

    bool dragging() const { return dragging_; }

    static std::string_view tooltip(bool isMovable);

private:
    bool dragging_ = false;
};

}  // namespace telvane
