#pragma once

#include <QWidget>

#include <functional>

namespace telvane {

// A player window's content: the pointer coming over it and leaving it show
// and hide the chrome; the scroll wheel over it changes the volume.
class PointerAwareView : public QWidget {
    Q_OBJECT

public:
    explicit PointerAwareView(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    std::function<void()> onEnter;
    std::function<void()> onLeave;
    // The scroll's vertical delta (up is louder) and whether it is precise.
    std::function<void(double dy, bool precise)> onScroll;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

}  // namespace telvane
