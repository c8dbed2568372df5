#include "TelvaneUI/Support/CloseKeys.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace telvane {

CloseKeys::CloseKeys(QWidget* window, std::function<void()> close)
    : QObject(window), window_(window), close_(std::move(close)) {}

CloseKeys* CloseKeys::install(QWidget* window, std::function<void()> close) {
    auto* keys = new CloseKeys(window, std::move(close));
    // A key reaches the window itself when no control in it took the key.
    window->installEventFilter(keys);
    return keys;
}

bool CloseKeys::isEditingText(const QWidget* focus) {
    return qobject_cast<const QLineEdit*>(focus) != nullptr || qobject_cast<const QTextEdit*>(focus) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(focus) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(focus) != nullptr;
}

bool CloseKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool escape = key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
    if (!escape && !key->matches(QKeySequence::Close)) return QObject::eventFilter(watched, event);
    key->accept();
    QWidget* focus = window_->focusWidget();
    if (escape && isEditingText(focus)) {
        focus->clearFocus();  // ends the edit; the window stays
        return true;
    }
    if (close_) {
        close_();
    } else {
        window_->close();
    }
    return true;
}

}  // namespace telvane
