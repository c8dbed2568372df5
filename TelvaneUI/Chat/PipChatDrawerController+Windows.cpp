#include "TelvaneUI/Chat/PipChatDrawerController.h"

#include "TelvaneUI/Chat/ChatHandleBar.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Windows/ChildWindowPanel.h"

namespace telvane {

namespace {

// The handle bar as the drawer drives it.
class HandleBarForDrawer final : public PipChatDrawerBar {
public:
    explicit HandleBarForDrawer(const ThemePalette& palette) : palette_(palette) {}
    ~HandleBarForDrawer() override { bar_.tearDown(); }

    void show(QWidget* player, PipChatDock::Side side, const Rect& frame, Callbacks callbacks) override {
        bar_.onClick = std::move(callbacks.click);
        bar_.onDragBegan = std::move(callbacks.dragBegan);
        bar_.onDragChanged = std::move(callbacks.dragChanged);
        bar_.onDragEnded = std::move(callbacks.dragEnded);
        bar_.show(player, side, frame, palette_);
    }
    void setSide(PipChatDock::Side side) override { bar_.setSide(side); }
    void setMode(PipChatDock::Mode mode) override { bar_.setMode(mode); }
    void setChatOpen(bool open) override { bar_.setChatOpen(open); }
    void setAvailable(bool available, const std::string& help) override {
        bar_.setAvailable(available, toQString(help));
    }
    void setPalette(const ThemePalette& palette) override {
        palette_ = palette;
        bar_.setPalette(palette);
    }
    void place(const Rect& frame) override { bar_.place(frame); }
    void slide(const Rect& frame, PipChatSlide::Direction direction) override { bar_.slide(frame, direction); }
    void tearDown() override { bar_.tearDown(); }
    QWidget* panelWidget() const override { return bar_.panel(); }

private:
    ThemePalette palette_;
    ChatHandleBar bar_;
};

}  // namespace

std::unique_ptr<PipChatDrawerBar> PipChatDrawerController::makeHandleBar(const ThemePalette& palette) {
    return std::make_unique<HandleBarForDrawer>(palette);
}

}  // namespace telvane
