#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace telvane {

// Tells, from the event loop after the fact, when a top-level widget is
// shown, hidden, minimised or (un)exposed, when it moves to another screen
// or its scale changes, and when it is resized.
class PlayerWindowWatch final : public QObject {
    Q_OBJECT

public:
    enum class Change { visibility, display, size };

    PlayerWindowWatch(QWidget& window, std::function<void(Change)> changed);

    // Shown, not minimised and exposed: a window counts as seen unless one of them fails.
    static bool visible(const QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attachHandle();
    void tell(Change change);

    QPointer<QWidget> window_;
    QPointer<QWindow> handle_;
    std::function<void(Change)> changed_;
};

}  // namespace telvane
