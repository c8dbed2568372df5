/*
 * Moves a section's header label into a new row widget, with the trailing controls after a
 * stretch, and puts that row where the header sat in the outer layout.
 */
#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "TelvaneUI/Settings/SettingsSection.h"

namespace telvane {

void SettingsSection::setHeaderTrailing(const QList<QWidget*>& items, int spacing) {
    // A section built with an empty header has no header label, so this returns at once and the
    // items are not reparented.
    if (header_ == nullptr) return;
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    // The text keeps its own inset; the controls line up with the card's edge.
    line->setContentsMargins(0, 0, 10, 0);
    if (spacing >= 0) line->setSpacing(spacing);
    const int at = outer_->indexOf(header_);
    outer_->removeWidget(header_);
    header_->setParent(row);
    line->addWidget(header_, 0, Qt::AlignVCenter);
    line->addStretch(1);
    for (QWidget* item : items) {
        item->setParent(row);
        line->addWidget(item, 0, Qt::AlignVCenter);
    }
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // indexOf gives -1 when the header is no longer a direct item of the outer layout, and max
    // turns that into the top position.
    outer_->insertWidget(std::max(at, 0), row);
}

}  // namespace telvane
