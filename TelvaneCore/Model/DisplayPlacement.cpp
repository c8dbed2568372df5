/*
 * Picks which display's visible frame a floating window uses, from the user's preference, the
 * pointer, or where a window already sits, and computes origins for the panel and stacked popups
 * within a frame. All functions are pure and read only their arguments; ties go to the earlier
 * display because each scan replaces its pick only on a strictly larger value.
 */
#include "TelvaneCore/Model/DisplayPlacement.h"

#include <algorithm>

namespace telvane {

namespace {

// Callers must pass a non-empty list; `front()` is the starting pick.
Rect largestVisible(const std::vector<DisplayInfo>& displays) {
    const DisplayInfo* taken = &displays.front();
    for (const auto& d : displays) {
        if (d.area() > taken->area()) taken = &d;
    }
    return taken->visible;
}

}  // namespace

Rect DisplayPlacement::preferredVisibleFrame(NotificationScreen preference, const std::vector<DisplayInfo>& displays,
                                             Point pointer) {
    if (displays.empty()) return {};
    switch (preference) {
        case NotificationScreen::followPointer:
            for (const auto& d : displays) {
                // `contains` is half-open, so a pointer on a shared edge picks only one display.
                if (d.frame.contains(pointer)) return d.visible;
            }
            break;
        case NotificationScreen::builtIn:
            for (const auto& d : displays) {
                if (d.builtIn) return d.visible;
            }
            break;
        case NotificationScreen::largest: break;
    }
    return largestVisible(displays);
}

Rect DisplayPlacement::visibleFrame(const Rect& window, const std::vector<DisplayInfo>& displays,
                                    const Rect& fallback) {
    const Rect* taken = nullptr;
    // Starting at 0 with a strict comparison means a window that only touches a display, with zero
    // overlap area, never picks it.
    double best = 0;
    for (const auto& d : displays) {
        const Overlap o = signedOverlap(d.visible, window);
        // A negative length means the frames are apart on that axis; skipping it stops two
        // negatives from multiplying into a positive area.
        if (o.width < 0 || o.height < 0) continue;
        if (o.area() > best) {
            best = o.area();
            taken = &d.visible;
        }
    }
    return taken ? *taken : fallback;
}

Point DisplayPlacement::trayOrigin(const Rect& buttonRect, const Rect& buttonScreenVisible, const Rect& targetVisible,
                                   Size traySize, double gap, double margin) {
    const Rect& t = targetVisible;
    double y = t.maxY() - gap - traySize.height;
    // Used when the tray is taller than the target's visible frame, which would put its bottom
    // below the frame.
    if (y < t.minY()) y = t.minY() + margin;
    // Example: a button at midX 1340 on a screen ending at 1440 is 100 from the edge; on a target
    // ending at 1920 the centre lands at 1820, so x0 = 1820 − width/2.
    const double x0 = t.maxX() - (buttonScreenVisible.maxX() - buttonRect.midX()) - traySize.width / 2;
    double x = std::max(t.minX() + margin, x0);
    // The right bound wins on a target narrower than the panel and margins.
    x = std::min(t.maxX() - traySize.width - margin, x);
    return {x, y};
}

Point popupOrigin(const Rect& screen, Size size, double margin, double spacing, int index, ScreenCorner corner) {
    const double x = corner.isLeft() ? screen.minX() + margin : screen.maxX() - margin - size.width;
    const double step = spacing * index;
    // Bottom corners stack upward from the bottom margin; top corners stack downward, subtracting
    // the height so the window's top sits at the margin.
    const double y = corner.isBottom() ? screen.minY() + margin + step : screen.maxY() - margin - size.height - step;
    return {x, y};
}

}  // namespace telvane
