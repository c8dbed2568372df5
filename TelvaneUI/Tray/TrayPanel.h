#pragma once

#include <functional>
#include <optional>

#include <QPoint>
#include <QPointer>
#include <QWindow>
#include <QWidget>

class QKeyEvent;

namespace telvane {

// The panel's window: frameless, above other windows, never in the task
// bar. It hosts the panel's content, tells when it is exposed or hidden,
// and can be dragged by its content when it is movable.
class TrayPanel : public QWidget {
    Q_OBJECT

public:
    explicit TrayPanel(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }

    // Floating panels move with a drag; docked and pinned ones stay.
    void setMovable(bool movable) { movable_ = movable; }
    bool isMovable() const { return movable_; }
    // Docked panels stay above full-screen windows too.
    void setStatusLevel(bool statusLevel);

    // Shown and mapped on a screen.
    bool isOnScreen() const { return isVisible() && exposed_; }

    // Sees key presses first; true swallows the key.
    std::function<bool(QKeyEvent*)> onKeyDown;

signals:
    void exposureChanged();
    void deactivated();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void watchWindow();
    void noteExposure();

    QWidget* content_;
    QPointer<QWindow> watched_;
    bool movable_ = false;
    bool exposed_ = false;
    std::optional<QPoint> dragOffset_;
};

}  // namespace telvane
