/*
 * Supplies the chat ticker's shelf items while its option is on, and stop empties the ticker and
 * turns both column answers to no.
 */
#include "TelvaneCore/Plugins/ChatPluginContributor.h"

#include "TelvaneCore/Plugins/PluginIDInfo.h"

namespace telvane {

std::vector<PipShelfItem> ChatPluginContributor::shelfItems(const PipShelfContext& context) {
    // The option must read exactly "on"; any other value or none gives no items.
    if (context.settings.option(PluginID::chat, ChatOption::ticker) != "on") return {};
    // The ticker is settled at the context's time before its items are taken for that same time.
    ticker.settle(context.now);
    return ticker.items(context.now, context.sizeClass, columnShown());
}

void ChatPluginContributor::stop() {
    ticker.reset();
    // Replacing the window's callbacks means later questions no longer reach the window.
    columnAvailable = [] { return false; };
    columnShown = [] { return false; };
}

}  // namespace telvane
