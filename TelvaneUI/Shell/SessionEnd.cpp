#include "TelvaneUI/Shell/SessionEnd.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

namespace telvane {

namespace {

SessionEnd* installed = nullptr;
bool programEnding = false;

}  // namespace

SessionEnd& SessionEnd::install(std::function<void()> onSave, std::function<void()> onEnd) {
    if (installed == nullptr) installed = new SessionEnd;
    installed->onSave_ = std::move(onSave);
    installed->onEnd_ = std::move(onEnd);
    return *installed;
}

void SessionEnd::programEnds() { programEnding = true; }

SessionEnd::SessionEnd() : QObject(QCoreApplication::instance()) {
    QCoreApplication::instance()->installEventFilter(this);
    // A save comes in one or both forms, by the kind the session manager asks for.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::commitDataRequest, this, &SessionEnd::saveRequested);
        connect(gui, &QGuiApplication::saveStateRequest, this, &SessionEnd::saveRequested);
    }
}

void SessionEnd::saveRequested() {
    // A save of both kinds asks twice in a row, within one message: once is enough.
    if (saving_) return;
    saving_ = true;
    QMetaObject::invokeMethod(
        this, [this] { saving_ = false; }, Qt::QueuedConnection);
    if (onSave_) onSave_();
}

bool SessionEnd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Quit || watched != QCoreApplication::instance() || programEnding) return false;
    event->ignore();
    // Later: a die comes from within the session manager's message, which
    // the whole shutdown would otherwise run inside.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (onEnd_) onEnd_();
        },
        Qt::QueuedConnection);
    return true;
}

}  // namespace telvane
