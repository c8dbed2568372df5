/*
 * Holds one process-wide name style and signals each real change to observers.
 */
#include "TelvaneUI/Tray/NameStyleBox.h"

namespace telvane {

NameStyleBox& NameStyleBox::shared() {
    static auto* box = new NameStyleBox;
    return *box;
}

void NameStyleBox::setStyle(NameStyle style) {
    if (style == style_) return;
    style_ = style;
    emit styleChanged();
}

}  // namespace telvane
