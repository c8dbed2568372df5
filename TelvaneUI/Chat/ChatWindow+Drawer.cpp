#include "TelvaneUI/Chat/ChatWindow.h"

#include "TelvaneUI/Windows/FadeCover.h"

namespace telvane {

void ChatWindow::hideContent() {
    if (!cover_) return;
    // A pending delayed fade-in must not bring it back.
    ++contentFade_;
    cover_->setOpacity(1.0);
}

}  // namespace telvane
