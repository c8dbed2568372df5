#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/PipShelf.h"
#include "TelvaneCore/Model/ShelfPill.h"
#include "TelvaneUI/Windows/ChildPanel.h"

class QPropertyAnimation;

namespace telvane {

class PipPluginShelfView;

// The plugin shelf's window under a player (or over the full-screen band):
// a child panel that fades in when attached, lets the pointer through
// unless a clock can be clicked or a statistics help shown, and fades out
// before it is torn down. Its player window decides its frame and its pills.
class PipPluginShelf final : public ChildPanel {
public:
    PipPluginShelf();
    ~PipPluginShelf() override;

    // Set before attaching; a click on the clock pill runs it.
    void setOnClockClick(std::function<void()> onClick);
    const std::function<void()>& onClockClick() const { return onClockClick_; }

    // The first attach makes the window over `parent` at `frame` and fades
    // it in; later ones only place it.
    void attach(QWidget* parent, const Rect& frame);
    void update(const std::vector<ShelfPill>& pills, PipShelf::SizeClass size, std::optional<std::string> help);
    // Tears down when the fade has run (at once when motion is reduced, or
    // with nothing to fade); only the last completion asked for runs.
    void fadeOut(std::function<void()> then);

    PipPluginShelfView* view() const;
    bool fadingOut() const { return static_cast<bool>(fadeOutDone_); }
    bool takesMouse() const;

protected:
    void willTearDown() override;

private:
    bool still() const;
    void fadeOutFinished();

    QPointer<PipPluginShelfView> view_;
    std::function<void()> onClockClick_;
    std::function<void()> fadeOutDone_;
    QPointer<QPropertyAnimation> fade_;
    // Completions hold the shelf through this, weakly.
    std::shared_ptr<PipPluginShelf*> self_ = std::make_shared<PipPluginShelf*>(this);
};

}  // namespace telvane
