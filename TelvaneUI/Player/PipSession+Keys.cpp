// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PipSession.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace telvane {

bool PipSession::handleKeyDown(const QKeyEvent& event, QWidget* focus) {
    if (handleFullScreenKey(event, focus)) return true;
    const int step = event.key() == Qt::Key_Left ? -1 : event.key() == Qt::Key_Right ? 1 : 0;
    const auto held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (step == 0 || (event.modifiers() & held)) return false;
    // A text field keeps its arrows.
    const bool field = qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
                       qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus);
    return handleArrowKey(step, event.isAutoRepeat(), field, focus ? focus->metaObject()->className() : "none");
}

}  // namespace telvane
