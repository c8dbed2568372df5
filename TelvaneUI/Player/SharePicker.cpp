/*
 * Builds the player's share menu and keeps at most one on screen. build adds one action per
 * PipShareMenu entry; each action's lambda holds a string fixed at build time: the link to copy,
 * or the mail address made from the title and share text. show deletes the previous menu, pops up
 * a new one that deletes itself on close, and keeps it in a QPointer that becomes null once it is
 * gone.
 */
#include "TelvaneUI/Player/SharePicker.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include "TelvaneCore/Player/PipShareMenu.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

SharePicker& SharePicker::shared() {
    // Made on the first call and never deleted.
    static auto* picker = new SharePicker;
    return *picker;
}

QMenu* SharePicker::build(const ShareItems& items, const std::string& title, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("player.shareMenu"));
    for (const auto& entry : PipShareMenu::entries) {
        QAction* action = menu->addAction(toQString(entry.title));
        switch (entry.entry) {
            case PipShareMenu::Entry::copyLink:
                action->setObjectName(QStringLiteral("share.copyLink"));
                // With the menu as context, the connection ends when the menu is deleted.
                QObject::connect(action, &QAction::triggered, menu,
                                 [url = toQString(items.url)] { QGuiApplication::clipboard()->setText(url); });
                break;
            case PipShareMenu::Entry::email:
                action->setObjectName(QStringLiteral("share.email"));
                QObject::connect(action, &QAction::triggered, menu,
                                 [address = toQString(PipShareMenu::composeAddress(title, items.text))] {
                                     // The composed address is parsed in strict mode before it is
                                     // opened.
                                     QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
                                 });
                break;
        }
    }
    return menu;
}

QMenu* SharePicker::show(const ShareItems& items, const std::string& title, QWidget* anchor) {
    // The menu shown before is deleted from the event loop, so only the new one stays.
    if (current_) current_->deleteLater();
    QMenu* menu = build(items, title, anchor);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    current_ = menu;
    // The menu opens at the anchor's bottom-left corner, mapped to global coordinates.
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
    return menu;
}

}  // namespace telvane
