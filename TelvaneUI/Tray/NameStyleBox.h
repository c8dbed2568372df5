#pragma once

#include <QObject>

#include "TelvaneCore/Tray/NameStyle.h"

namespace telvane {

// The user's name style for channel names outside the panel (toasts, player
// chrome): one shared object that views observe.
class NameStyleBox : public QObject {
    Q_OBJECT

public:
    static NameStyleBox& shared();

    NameStyle style() const { return style_; }
    // Announced only when it changes.
    void setStyle(NameStyle style);

signals:
    void styleChanged();

private:
    NameStyle style_ = NameStyles::defaultStyle;
};

}  // namespace telvane
