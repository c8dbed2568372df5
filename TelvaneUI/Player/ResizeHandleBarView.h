#pragma once

#include <QWidget>

#include <functional>

#include "TelvaneCore/Player/PipResizeBar.h"
#include "TelvaneCore/Tray/ThemePalette.h"
#include "TelvaneUI/Windows/BarChamfer.h"

namespace telvane {

// The strip under a player by which it is resized: the chrome colour in a
// chamfered outline, a grip centred under the player's part, the up-down
// cursor over it, and a vertical drag reported as began, changed by the
// whole offset (points, up positive) and ended. It only reports.
class ResizeHandleBarView final : public QWidget {
    Q_OBJECT

public:
    explicit ResizeHandleBarView(const ThemePalette& palette, QWidget* parent = nullptr);

    void applyPalette(const ThemePalette& palette);
    void setSide(PipChatDock::Side side);
    void setPlayerWidth(double width);
    void setInteractive(bool interactive);
    bool interactive() const { return interactive_; }
    bool hovering() const { return hovering_; }
    bool dragging() const { return drag_.dragging(); }
    // The grip's rectangle in the view (y down).
    QRectF gripRect() const;

    std::function<void()> onDragBegan;
    std::function<void(double offset)> onDragChanged;
    std::function<void()> onDragEnded;

    static QString help();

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
    // The pointer's height on the screen, y up.
    static double screenY(const QMouseEvent& event);

    ThemePalette palette_;
    BarChamfer chamfer_{PipBarChamfer::Front::bottom};
    double playerWidth_ = 0;
    bool interactive_ = true;
    bool hovering_ = false;
    PipResizeBar::Drag drag_;
};

}  // namespace telvane
