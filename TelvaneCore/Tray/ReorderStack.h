#pragma once

#include <cstddef>
#include <vector>

namespace telvane {

// The geometry of one vertical list while an item is dragged: y offsets in
// points from the top of the first item, indexes from 0.
struct ReorderStack {
    std::vector<double> heights;
    double gap = 0;

    long count() const { return static_cast<long>(heights.size()); }
    double listHeight() const;
    // The top of an item; the index is clamped to 0...count.
    double originY(long index) const;
    // The drag offset held inside the list.
    double clampedOffset(double offset, long from) const;
    // The slot the dragged item is over: the one whose resting place its
    // centre is nearest, the halfway line passed by one gap before the slot
    // changes, so the target does not flicker.
    long targetIndex(long from, double visualOffset, long current) const;
    // How far item `index` moves aside while item `from` is held over slot `to`.
    double offset(long index, long from, long to) const;
    // How far the dropped item travels to its new slot.
    double travel(long from, long to) const;

    bool operator==(const ReorderStack&) const = default;

private:
    bool contains(long index) const { return index >= 0 && index < count(); }
    double height(long index) const { return heights[static_cast<std::size_t>(index)]; }
};

}  // namespace telvane
