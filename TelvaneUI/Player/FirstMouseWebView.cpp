#include "TelvaneUI/Player/FirstMouseWebView.h"

#include <QApplication>
#include <QChildEvent>
#include <QWheelEvent>

#include "TelvaneUI/Player/PipOverlayButton.h"
#include "TelvaneUI/Player/PlayerWindow.h"

namespace telvane {

FirstMouseWebView::FirstMouseWebView(QWidget& webWidget) : QObject(&webWidget), web_(&webWidget) {
    webWidget.setMouseTracking(true);
    watch(webWidget);
}

void FirstMouseWebView::watch(QObject& object) {
    object.installEventFilter(this);
    for (QObject* child : object.children()) {
        if (child->isWidgetType()) watch(*child);
    }
}

bool FirstMouseWebView::takesFocusFrom(const QWidget* key, const QWidget* player) {
    // Hovering a player never takes the keyboard from the panel, the settings or any other window.
    return !key || key == player || qobject_cast<const PlayerWindow*>(key) != nullptr;
}

bool FirstMouseWebView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ChildAdded: {
            // The engine makes its render widget when the first page loads.
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child && child->isWidgetType()) watch(*child);
            break;
        }
        case QEvent::Enter:
            if (QWidget* key = QApplication::activeWindow();
                watched == web_ && web_->window() != web_ && takesFocusFrom(key, web_->window())) {
                // With no window of the program key, another program has the keyboard: hovering keeps off it.
                if (key) web_->window()->activateWindow();
                web_->setFocus(Qt::MouseFocusReason);
            }
            break;
        case QEvent::MouseButtonPress:
            // Only brought forward: the click itself goes on to the page.
            if (web_ && !web_->window()->isActiveWindow()) {
                web_->window()->raise();
                web_->window()->activateWindow();
            }
            break;
        case QEvent::Wheel:
            if (onScroll && !(yieldsScrollToPage && yieldsScrollToPage())) {
                forwardScroll(*static_cast<QWheelEvent*>(event), onScroll);
                event->accept();
                return true;
            }
            break;
        default: break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace telvane
