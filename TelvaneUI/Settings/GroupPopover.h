#pragma once

#include <functional>

#include <QFrame>

class QVBoxLayout;

namespace telvane {

// The small confirmation panel the Channels pane opens under its group
// buttons: a column of items padded 16 points, 8 apart, on a rounded card.
// It closes on a click outside or Escape; Return runs `onReturn`. The pane
// fills it and decides what its buttons do.
class GroupPopover final : public QFrame {
    Q_OBJECT

public:
    explicit GroupPopover(QWidget* parent);

    QVBoxLayout* column() const { return column_; }
    // Opens under `anchor`, its trailing edge at the anchor's, kept on the anchor's screen.
    void showBelow(const QWidget* anchor);

    std::function<void()> onReturn;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* column_ = nullptr;
};

}  // namespace telvane
