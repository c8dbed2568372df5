#include "TelvaneUI/Support/TelvaneApplication.h"

#include <QEvent>
#include <QWidget>

namespace telvane {

TelvaneApplication::TelvaneApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TelvaneApplication::notify(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::ApplicationDeactivate) {
        const QWidget* popup = QApplication::activePopupWidget();
        // Delivered as any other event, without the widgets' closing of popups.
        if (popup != nullptr && popup->property(keepsOpenOnDeactivation).toBool()) {
            return QGuiApplication::notify(receiver, event);
        }
    }
    return QApplication::notify(receiver, event);
}

}  // namespace telvane
