#pragma once

#include <functional>
#include <optional>

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "TelvaneCore/Shell/TrayHosting.h"

class QKeyEvent;

namespace telvane {

// The panel's window. As a drop-down it is a popup: placed exactly where it
// is put, above other windows, holding the keyboard and the pointer while it
// shows (so typing reaches it with or without a window manager), closed by a
// click outside the program's windows; pinned it is a frameless tool window;
// without a tray it is an ordinary window of the desktop. It hosts the
// panel's content, tells when it is exposed or hidden, and can be dragged by
// its content when it is movable.
class TrayPanel : public QWidget {
    Q_OBJECT

public:
    explicit TrayPanel(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }

    // Floating panels move with a drag; docked and pinned ones stay.
    void setMovable(bool movable) { movable_ = movable; }
    bool isMovable() const { return movable_; }
    // A shown panel shows again in its new kind of window.
    void setWindowKind(TrayHosting::PanelWindow kind);
    TrayHosting::PanelWindow windowKind() const { return kind_; }

    // Shown and mapped on a screen.
    bool isOnScreen() const { return isVisible() && exposed_; }

    // Sees key presses first; true swallows the key.
    std::function<bool(QKeyEvent*)> onKeyDown;

signals:
    void exposureChanged();
    // Hidden, by its owner or by the window system (a click outside a
    // drop-down, the close button of a window); not while changing its kind.
    void hidden();
    // Escape, on a panel that it closes.
    void escapePressed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void watchWindow();
    // Gives the focus within the panel back, once its window has the program's focus.
    void focusContentAnew();
    void noteExposure();

    QWidget* content_;
    QPointer<QWindow> watched_;
    TrayHosting::PanelWindow kind_ = TrayHosting::PanelWindow::dropDown;
    bool changingKind_ = false;
    bool movable_ = false;
    bool exposed_ = false;
    std::optional<QPoint> dragOffset_;
};

}  // namespace telvane
