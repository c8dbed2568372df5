/*
 * A scroll area whose content is a vertical layout of ChannelPickList pages followed by a stretch.
 * setPicks discards all pages and records where each page starts. buildNearby then appends pages
 * in order until the built height reaches past the visible area. Scrolling, a change in the scroll
 * range and a resize each call buildNearby again, so pages appear as the user nears them.
 */
#include "TelvaneUI/Onboarding/SubscriptionPickPages.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "TelvaneCore/Onboarding/SubscriptionImportPhase.h"

namespace telvane {

SubscriptionPickPages::SubscriptionPickPages(ChannelPickList::IsFollowed isFollowed, ChannelPickList::OnAdd onAdd,
                                             const ThemePalette& palette, QWidget* parent)
    : QScrollArea(parent), isFollowed_(std::move(isFollowed)), onAdd_(std::move(onAdd)), palette_(palette) {
    setObjectName(QStringLiteral("import.list"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content_ = new QWidget;
    content_->setAutoFillBackground(false);
    layout_ = new QVBoxLayout(content_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addStretch(1);
    setWidget(content_);
    viewport()->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { buildNearby(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { buildNearby(); });
}

void SubscriptionPickPages::setPicks(std::vector<ChannelPick> picks) {
    // The old pages are deleted outright; only the stretch stays in the layout.
    for (ChannelPickList* page : pages_) delete page;
    pages_.clear();
    picks_ = std::move(picks);
    starts_ = SubscriptionImportLayout::pageStarts(picks_.size());
    buildNearby();
}

void SubscriptionPickPages::refreshTicks() {
    for (ChannelPickList* page : pages_) page->refreshTicks();
}

void SubscriptionPickPages::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    buildNearby();
}

void SubscriptionPickPages::buildNearby() {
    // The target is two viewport heights, or at least two rows, below the scroll position. With
    // the bar at 300 and a 400-pixel viewport that is taller than a row, the target is 300 + 800 =
    // 1100.
    const int reach = verticalScrollBar()->value() + 2 * std::max(viewport()->height(), ChannelPickList::rowHeight);
    // Pages already built are counted as full. Only the last page can be short, and after it
    // nothing more is built.
    int builtHeight = static_cast<int>(pages_.size()) * static_cast<int>(SubscriptionImportLayout::pageSize) *
                      ChannelPickList::rowHeight;
    while (pages_.size() < starts_.size() && builtHeight < reach) {
        const std::size_t start = starts_[pages_.size()];
        const std::size_t end = std::min(picks_.size(), start + SubscriptionImportLayout::pageSize);
        std::vector<ChannelPick> page(picks_.begin() + static_cast<std::ptrdiff_t>(start),
                                      picks_.begin() + static_cast<std::ptrdiff_t>(end));
        auto* list = new ChannelPickList(std::move(page), isFollowed_, onAdd_, std::nullopt, palette_, content_);
        // Before the closing stretch.
        layout_->insertWidget(layout_->count() - 1, list);
        pages_.push_back(list);
        // The running height grows by this page's actual number of rows.
        builtHeight += static_cast<int>(end - start) * ChannelPickList::rowHeight;
    }
}

}  // namespace telvane
