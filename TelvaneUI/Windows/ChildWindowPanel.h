#pragma once

#include <QWidget>

namespace telvane {

// The small frameless window a child panel puts on or beside a player: a
// tool window of the player (kept above it, gone with it) that never takes
// the keyboard focus, so a click on it leaves the player as it was.
class ChildWindowPanel final : public QWidget {
    Q_OBJECT

public:
    // `ignoresMouse`: clicks fall through to what lies below.
    ChildWindowPanel(QWidget* player, bool ignoresMouse);

    // The one widget it shows, filling it.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    // Whether clicks fall through; a shown window changes at once.
    void setIgnoresMouse(bool ignores);
    bool ignoresMouse() const { return testAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* content_ = nullptr;
};

}  // namespace telvane
