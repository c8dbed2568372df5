#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "TelvaneCore/Model/PipChatDock.h"
#include "TelvaneCore/Model/PipChatDrag.h"
#include "TelvaneCore/Tray/ThemePalette.h"
#include "TelvaneUI/Windows/BarChamfer.h"

namespace telvane {

// The strip beside a player by which its chat is pulled out or pushed back:
// the chrome colour in an outline bevelled on its outer edge, a vertical
// grip beside the player's part, the help as tool tip and accessible text.
// A click reports a click; a horizontal drag reports began, the whole travel
// from the press, and at release the travel and the last velocity. Positions
// are the pointer's on the screen, so the measure holds while the bar's own
// window moves under the pointer. It only reports.
class ChatHandleBarView final : public QWidget {
    Q_OBJECT

public:
    explicit ChatHandleBarView(const ThemePalette& palette, QWidget* parent = nullptr);

    void setSide(PipChatDock::Side side);
    PipChatDock::Side side() const { return side_; }
    void setPalette(const ThemePalette& palette);
    void setMode(PipChatDock::Mode mode);
    PipChatDock::Mode mode() const { return mode_; }
    // The drawer is out (or wanted out and fitting): a brighter grip, "hide".
    void setChatOpen(bool open);
    bool chatOpen() const { return open_; }
    // Off while the chat does not fit the player: no grip, `help` as tool
    // tip, no reports; a press under way ends without one.
    void setAvailable(bool available, const QString& help);
    bool interactive() const { return interactive_; }
    bool hovering() const { return hovering_; }
    bool dragging() const { return press_.dragging(); }
    PipBarChamfer::Front chamferFront() const { return chamfer_.front; }
    // How often the chamfer was laid out again, to keep its work in check.
    int chamferLayouts() const { return chamferLayouts_; }
    // The grip's rectangle in the view (y down); the grip's tint.
    QRectF gripRect() const;
    QColor gripTint() const;
    // The help the strip gives for its mode and state.
    QString help() const;

    std::function<void()> onClick;
    std::function<void()> onDragBegan;
    std::function<void(double travel)> onDragChanged;
    std::function<void(double travel, double velocity)> onDragEnded;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();
    void layoutChamfer();

    ThemePalette palette_;
    PipChatDock::Side side_ = PipChatDock::Side::right;
    PipChatDock::Mode mode_ = PipChatDock::Mode::liveChat;
    bool open_ = false;
    bool interactive_ = true;
    std::optional<QString> unavailableHelp_;
    bool hovering_ = false;
    bool pressed_ = false;
    BarChamfer chamfer_{PipBarChamfer::Front::right};
    int chamferLayouts_ = 0;
    PipChatDrag::Press press_;
};

}  // namespace telvane
