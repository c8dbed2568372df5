/*
 * Turns each pointer report from a section header's QML handler into the name of the signal the
 * header should emit, leaving the click-or-drag rule to SectionHeaderDrag. The changed and ended
 * methods note whether a drag was under way before handing over, so report can raise
 * draggingChanged exactly when that call flipped the state.
 */
#include "TelvaneUI/Panel/SectionHeaderGesture.h"

#include <QQmlEngine>

#include <mutex>

#include "TelvaneUI/Support/QtText.h"

namespace telvane {

SectionHeaderGesture::SectionHeaderGesture(QObject* parent) : QObject(parent) {}

void SectionHeaderGesture::registerType() {
    static std::once_flag once;
    // call_once makes repeated calls register the QML type only once, even when they come from
    // several threads.
    std::call_once(once, [] { qmlRegisterType<SectionHeaderGesture>("Telvane.Panel", 1, 0, "SectionHeaderGesture"); });
}

QString SectionHeaderGesture::changed(double dx, double dy, bool isMovable) {
    const bool was = drag_.dragging();
    return report(drag_.changed(dx, dy, isMovable), was);
}

QString SectionHeaderGesture::ended(double dx, double dy) {
    const bool was = drag_.dragging();
    return report(drag_.ended(dx, dy), was);
}

QString SectionHeaderGesture::tooltip(bool isMovable) { return toQString(SectionHeaderDrag::tooltip(isMovable)); }

// The state is compared after the drag has handled the call, so one notification covers both the
// start and the end of a drag; none falls through to the same "none" as any unlisted value.
QString SectionHeaderGesture::report(SectionHeaderDrag::Call call, bool wasDragging) {
    if (wasDragging != drag_.dragging()) emit draggingChanged();
    switch (call) {
        case SectionHeaderDrag::Call::dragChanged: return QStringLiteral("dragChanged");
        case SectionHeaderDrag::Call::dragEnded: return QStringLiteral("dragEnded");
        case SectionHeaderDrag::Call::toggle: return QStringLiteral("toggle");
        case SectionHeaderDrag::Call::none: break;
    }
    return QStringLiteral("none");
}

}  // namespace telvane
