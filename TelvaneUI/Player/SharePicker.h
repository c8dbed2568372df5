#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>

#include "TelvaneCore/Alerts/ShareItems.h"

namespace telvane {

// The share menu of the player windows, in place of a system share sheet:
// copy the link, or open a new mail with the share text. One shared object
// keeps the menu shown now; a new share replaces it.
class SharePicker final : public QObject {
    Q_OBJECT

public:
    static SharePicker& shared();

    // Shows the menu below `anchor` for the items.
    QMenu* show(const ShareItems& items, const std::string& title, QWidget* anchor);
    // The menu as built, not shown; tests and pictures use it.
    static QMenu* build(const ShareItems& items, const std::string& title, QWidget* parent);
    QMenu* current() const { return current_; }

private:
    QPointer<QMenu> current_;
};

}  // namespace telvane
