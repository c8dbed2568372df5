/*
 * Changes the drawer's wanted flag on requests; opening needs the chat to fit, closing never does.
 */
#include "TelvaneCore/Model/PipChatDrawer.h"

namespace telvane {

bool PipChatDrawer::requestOpen() {
    if (fits) wanted = true;
    return fits;
}

bool PipChatDrawer::toggle() {
    if (wanted) {
        wanted = false;
        return true;
    }
    if (!fits) return false;
    wanted = true;
    return true;
}

}  // namespace telvane
