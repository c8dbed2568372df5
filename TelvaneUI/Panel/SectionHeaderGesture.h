#pragma once

#include <QObject>
#include <QString>

#include "TelvaneCore/Tray/SectionHeaderDrag.h"

namespace telvane {

// The click-or-drag decision of one section header for QML: the header's
// pointer handler reports each move and the release with the translation
// from the press, and gets back which of its signals to emit ("none",
// "dragChanged", "dragEnded", "toggle"). The rule is SectionHeaderDrag's.
class SectionHeaderGesture : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)

public:
    explicit SectionHeaderGesture(QObject* parent = nullptr);

    // Makes the QML type available; once per process.
    static void registerType();

    bool dragging() const { return drag_.dragging(); }

    Q_INVOKABLE QString changed(double dx, double dy, bool isMovable);
    Q_INVOKABLE QString ended(double dx, double dy);
    Q_INVOKABLE static QString tooltip(bool isMovable);

signals:
    void draggingChanged();

private:
    QString report(SectionHeaderDrag::Call call, bool wasDragging);

    SectionHeaderDrag drag_;
};

}  // namespace telvane
