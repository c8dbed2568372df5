#pragma once

#include <functional>
#include <string>

#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Player/PipCornerRow.h"
#include "TelvaneCore/Player/PipScheduler.h"

namespace telvane {

// The volume display over a player window and its mute badge: what they
// show and when the display fades. The window draws it and calls
// `fadedOut` when a fade to 0 ends; the session tells it every level.
class PipVolumeOsd {
public:
    struct View {
        bool shown = false;      // the display is on screen (visible, maybe fading)
        double alpha = 0;        // where its opacity is going
        double fadeSeconds = 0;  // how long the fade there takes
        std::string text;
        bool muteBadgeShown = false;

        bool operator==(const View&) const = default;
    };

    // The label's font size and frame for a display of `bounds` (y down,
    // full width, centred vertically) showing `characters` characters.
    // With `drawnWidthPerPoint`, the text's drawn width at a size of one
    // point, the size also keeps the whole text within the display, 12
    // points in from either side. With `clearTop`, the label keeps below
    // that line, smaller where the room under it asks for it.
    struct LabelStyle {
        double fontPoints = 0;
        Rect frame;
        bool operator==(const LabelStyle&) const = default;
    };
    static LabelStyle labelStyle(Size bounds, int characters, double drawnWidthPerPoint = 0, double clearTop = 0);
    // Where a window's chrome ends: its bar, then the share button and the
    // mute badge under it. Scrolling over the window shows them, so the
    // label stays below.
    static constexpr double chromeBottom =
        PipCornerRow::chromeHeight + PipCornerRow::shareInset + PipCornerRow::shareSize.height;

    explicit PipVolumeOsd(PipScheduler& scheduler) : scheduler_(scheduler) {}

    // Told after every change of the view.
    std::function<void()> changed;
    const View& view() const { return view_; }

    // The level shown, or the display hidden and the badge shown at 0.
    void refresh(int level);
    // Any text (the level, or the queue's seen pill), hidden again after 0.85 s.
    void show(std::string text);
    void hide();
    void showMuteBadge(bool shown);
    // The fade to 0 ended: the display goes off screen unless a show came meanwhile.
    void fadedOut();

private:
    void announce();

    PipScheduler& scheduler_;
    PipWorkItem hideWork_;
    View view_;
};

}  // namespace telvane
