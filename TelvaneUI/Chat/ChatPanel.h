#pragma once

#include <QPointer>
#include <QWidget>

namespace telvane {

// The window a chat shows in beside its player: a frameless tool window of
// the player that takes the keyboard when clicked (the viewer types in the
// chat). Ordered below the player, it shows only what the player does not
// cover, so a chat tucked behind the player is unseen and slides out from
// under its edge; ordered above, it shows whole.
class ChatPanel final : public QWidget {
    Q_OBJECT

public:
    explicit ChatPanel(QWidget* player = nullptr);

    // Joins `player` as its child window, below or above it.
    void attachTo(QWidget* player, bool below);
    // Leaves the player: a top-level window of its own, hidden.
    void detach();
    QWidget* player() const { return player_; }
    bool orderedBelow() const { return below_; }

    // The window's opacity as its owner wants it (the part under the player
    // stays unseen whatever it is).
    void setAlpha(double alpha);
    double alpha() const { return alpha_; }
    void setIgnoresMouse(bool ignores);
    bool ignoresMouse() const;
    // The drawer's shadow; frameless windows get none from the desktop, so
    // the flag only records the wish.
    void setShadow(bool on) { shadow_ = on; }
    bool hasShadow() const { return shadow_; }

    // The part of the window the player leaves visible, in its own coordinates.
    QRegion uncovered() const;

signals:
    void resized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateCover();

    QPointer<QWidget> player_;
    bool below_ = true;
    double alpha_ = 1.0;
    bool shadow_ = false;
    bool covered_ = false;
};

}  // namespace telvane
