/*
 * Builds a flat, link-coloured push button that runs a caller-supplied action when clicked. Its
 * tooltip names the imported group by the label ChannelGroup defines.
 */
#include "TelvaneUI/Support/SubscriptionImportButton.h"

#include <utility>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

SubscriptionImportButton::SubscriptionImportButton(std::function<void()> action, QWidget* parent)
    : QPushButton(QStringLiteral("Import from YouTube\u2026"), parent) {
    setObjectName(QStringLiteral("import.open"));
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    QFont look = font();
    look.setPointSizeF(11);
    look.setWeight(QFont::Medium);
    setFont(look);
    setStyleSheet(QStringLiteral("QPushButton { border: none; color: palette(link); text-align: left; }"));
    setToolTip(QStringLiteral("Pick channels you already subscribe to on YouTube. Nothing is followed until you "
                              "tick it; ticked channels go into a quiet ") +
               toQString(ChannelGroup::importedLabel) + QStringLiteral(" group."));
    // The action is moved into the lambda, so the connection owns it. An empty std::function is
    // skipped rather than called, because calling one would throw std::bad_function_call.
    connect(this, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

}  // namespace telvane
