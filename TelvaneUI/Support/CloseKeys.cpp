#include "TelvaneUI/Support/CloseKeys.h"

#include <QAbstractSpinBox>
#include <QChildEvent>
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

void CloseKeys::coverPage(QWidget* page) {
    page_ = page;
    watchPageWidget(page);
}

void CloseKeys::watchPageWidget(QWidget* widget) {
    // The engine puts the widget that takes the page's keys inside the view,
    // and may make it anew (another renderer): each one is watched before it shows.
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
}

bool CloseKeys::inPage(const QObject* watched) const {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return page_ && widget && (widget == page_ || page_->isAncestorOf(widget));
}

bool CloseKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildPolished && inPage(watched)) {
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) watchPageWidget(child);
        return QObject::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    if (watched == window_ || inPage(watched)) return take(static_cast<QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
}

bool CloseKeys::editsPageField(const QWidget* focus) const {
    // A password field says that it takes text only by its hints.
    const Qt::InputMethodHints hints(focus->inputMethodQuery(Qt::ImHints).toInt());
    return inPage(focus) && (focus->inputMethodQuery(Qt::ImEnabled).toBool() || hints.testFlag(Qt::ImhHiddenText));
}

bool CloseKeys::take(QKeyEvent* key) {
    const bool escape = key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
    if (!escape && !key->matches(QKeySequence::Close)) return false;
    key->accept();
    QWidget* focus = window_->focusWidget();
    if (escape && focus && (isEditingText(focus) || editsPageField(focus))) {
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
