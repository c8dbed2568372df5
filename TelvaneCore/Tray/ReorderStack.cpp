#include "TelvaneCore/Tray/ReorderStack.h"

#include <algorithm>

namespace telvane {

double ReorderStack::listHeight() const {
    if (heights.empty()) return 0;
    double sum = gap * static_cast<double>(heights.size() - 1);
    for (double h : heights) sum += h;
    return sum;
}

double ReorderStack::originY(long index) const {
    const long end = std::clamp(index, 0L, count());
    double y = 0;
    for (long i = 0; i < end; ++i) y += height(i) + gap;
    return y;
}

double ReorderStack::clampedOffset(double offset, long from) const {
    if (!contains(from)) return 0;
    const double top = -originY(from);
    const double bottom = listHeight() - originY(from) - height(from);
    return std::min(std::max(offset, top), std::max(bottom, top));
}

long ReorderStack::targetIndex(long from, double visualOffset, long current) const {
    if (!contains(from)) return from;
    // The others are walked as laid out without the dragged item, so its
    // centre is taken half its own pitch higher: the slot then changes halfway
    // between two resting places, as far up as down, and the first slot is in
    // reach of an item no shorter than the first one.
    const double centre = originY(from) + visualOffset - gap * 0.5;
    double y = 0;
    long i = 0;
    for (long k = 0; k < count(); ++k) {
        if (k == from) continue;
        const double threshold = y + height(k) * 0.5 + (i < current ? -gap : gap);
        if (centre < threshold) return i;
        y += height(k) + gap;
        ++i;
    }
    return i;
}

double ReorderStack::offset(long index, long from, long to) const {
    const double d = contains(from) ? height(from) + gap : 0;
    if (from < to && index > from && index <= to) return -d;
    if (to < from && index >= to && index < from) return d;
    return 0;
}

double ReorderStack::travel(long from, long to) const {
    if (!contains(from) || !contains(to) || from == to) return 0;
    double distance = 0;
    if (from < to) {
        for (long i = from + 1; i <= to; ++i) distance += height(i) + gap;
        return distance;
    }
    for (long i = to; i < from; ++i) distance += height(i) + gap;
    return -distance;
}

}  // namespace telvane
