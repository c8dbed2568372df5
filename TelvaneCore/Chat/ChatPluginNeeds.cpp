/*
 * Nothing is needed unless the plugin is active and the video has live chat; then the ticker or
 * the column keeps the page loaded.
 */
#include "TelvaneCore/Chat/ChatPluginNeeds.h"

namespace telvane {

ChatPluginNeeds ChatPluginNeeds::decide(bool active, bool ticker, bool column, bool hasLiveChat) {
    const bool ok = active && hasLiveChat;
    return {.keepLoaded = ok && (ticker || column), .tap = ok && ticker, .column = ok && column};
}

}  // namespace telvane
