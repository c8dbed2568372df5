/*
 * Records the time of the last left-button release or key press anywhere in the application. An
 * event filter on the application object does this, and the free functions read that time.
 */
#include "TelvaneUI/Support/RecentInput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>

namespace telvane {

namespace {

// The window within which a click or key counts as the viewer's own act.
constexpr double actedWithinSeconds = 1.0;

class InputWatcher final : public QObject {
public:
    InputWatcher() { clock_.start(); }

    std::optional<double> sinceLast() const {
        if (!last_) return std::nullopt;
        return static_cast<double>(clock_.elapsed() - *last_) / 1000.0;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        const bool click =
            type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        // The filter sees each object's events, so one press may be seen more than once; each
        // sighting only refreshes the same time.
        if (click || type == QEvent::KeyPress) last_ = clock_.elapsed();
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer clock_;
    std::optional<qint64> last_;
};

// A QPointer, so it reads null again once the application destroys the watcher it parents.
QPointer<InputWatcher> inputWatcher;

}  // namespace

void RecentInput::watch() {
    auto* app = QCoreApplication::instance();
    // A second call, or a call before the application exists, does nothing.
    if (inputWatcher || !app) return;
    inputWatcher = new InputWatcher;
    inputWatcher->setParent(app);
    app->installEventFilter(inputWatcher);
}

std::optional<double> RecentInput::secondsSinceClickOrKey() {
    if (!inputWatcher) return std::nullopt;
    return inputWatcher->sinceLast();
}

bool RecentInput::userJustActed() {
    const auto since = secondsSinceClickOrKey();
    // Example: an input 0.4 s ago gives true, one 1.0 s ago gives false, and no input yet gives
    // false.
    return since && *since < actedWithinSeconds;
}

}  // namespace telvane
