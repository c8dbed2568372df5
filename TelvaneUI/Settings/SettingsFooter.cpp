/*
 * A plain-text label that wraps, uses the secondary text colour and, on every resize, fixes its
 * own height to the height its lines need at the current width.
 */
#include "TelvaneUI/Settings/SettingsFooter.h"

#include "TelvaneUI/Support/SecondaryText.h"

namespace telvane {

SettingsFooter::SettingsFooter(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);  // shown verbatim: a footer is never markup
    setWordWrap(true);
    setAlignment(Qt::AlignLeading | Qt::AlignTop);
    setContentsMargins(10, 0, 10, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    followSecondaryText(this);
}

void SettingsFooter::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    const int height = heightForWidth(width());
    // A non-positive height is ignored, and an unchanged one is skipped so the label does not ask
    // for a relayout it doesn't need.
    if (height > 0 && height != maximumHeight()) setFixedHeight(height);
}

}  // namespace telvane
