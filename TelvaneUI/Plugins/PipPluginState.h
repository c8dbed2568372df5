#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Player/PipScheduler.h"
#include "TelvaneCore/Plugins/PipPluginContributor.h"
#include "TelvaneUI/Plugins/PipPluginShelf.h"

class QMenu;
class QRect;
class QWidget;

namespace telvane {

// A player window's plugin bookkeeping: the configuration it was handed,
// one contributor per active plugin in the plugins' order, its shelf (and
// the one fading out), the 1 s ticker and the sleep fade's sound restore.
// The window owns it, empty at first; its tear-down empties it again.
struct PipPluginState {
    PipPluginConfig config = PipPluginConfig::empty();
    std::vector<std::unique_ptr<PipPluginContributor>> contributors;
    std::unique_ptr<PipPluginShelf> shelf;
    PipWorkItem ticker;
    // The window's clock for the plugins; unset, the window's scheduler.
    std::function<Date()> clock;
    // Shows the sleep-timer menu of a click on the clock; unset, at the pointer.
    std::function<void(QMenu& menu)> presentMenu;
    bool shelfShown = false;
    PipWorkItem sleepFadeRestore;
    bool bandShown = false;
    // The frame the video eases to in full screen, in the window (Qt's space).
    std::optional<Rect> videoEasingTo;
    // Moves the video's view to a frame (in its parent, Qt's space) over
    // seconds, then runs the completion; unset, an eased animation.
    std::function<void(QWidget& view, const QRect& frame, double seconds, std::function<void()> done)> easeVideo;
    std::unique_ptr<PipPluginShelf> shelfClosing;

    // The first contributor of a type, or none.
    template <class T>
    T* first() const {
        for (const auto& contributor : contributors) {
            if (auto* found = dynamic_cast<T*>(contributor.get())) return found;
        }
        return nullptr;
    }
    bool needsStats() const;
    bool wantsChatColumn() const;
    std::vector<PluginID> plugins() const;
};

}  // namespace telvane
