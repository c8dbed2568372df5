#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>

namespace telvane {

// Hosts a bar whose empty parts drag the whole window: a press on a button
// inside reaches the button; a press anywhere else brings the window
// forward and, while dragging is allowed, moves it with the pointer (its
// top edge kept inside the screen under the pointer). Faded below 5 % it
// lets clicks through.
class WindowDragHostingView : public QWidget {
    Q_OBJECT

public:
    static constexpr double clickThroughAlpha = 0.05;

    explicit WindowDragHostingView(QWidget* parent = nullptr);

    bool allowsDrag = true;
    std::function<void(double dy, bool precise)> onScroll;
    void setAlpha(double alpha);
    double alpha() const { return alpha_; }
    bool dragging() const { return dragStart_.has_value(); }

    // Where the window goes for a pointer at `pointer`; none keeps it.
    static QPoint dragTarget(QPoint pointerAtStart, QPoint originAtStart, QPoint pointer, int availableTop);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct DragStart {
        QPoint pointer;
        QPoint origin;
    };
    std::optional<DragStart> dragStart_;
    double alpha_ = 1;
};

}  // namespace telvane
