#pragma once

#include <functional>

#include <QWidget>

namespace telvane {

class AppModel;
class SavedVideosView;

// The Saved Videos window: an ordinary titled window holding the
// saved-videos view. The controller keeps at most one, from its opening to
// its close, and places it once; `onClose` runs once however it closes
// (Escape and Ctrl+W close it too).
class SavedVideosWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int initialWidth = 640;
    static constexpr int initialHeight = 520;
    static constexpr int minimumWidth = 480;
    static constexpr int minimumHeight = 360;

    // Builds the window and its content; does not show it.
    SavedVideosWindow(AppModel& model, std::function<void()> onClose, QWidget* parent = nullptr);

    // Whether the window was centred once.
    bool placed = false;
    bool tornDown() const { return tornDown_; }
    SavedVideosView* view() const { return view_; }

    // The close handling without a close: once, for a window never shown.
    void tearDown();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> onClose_;
    bool tornDown_ = false;
    SavedVideosView* view_ = nullptr;
};

}  // namespace telvane
