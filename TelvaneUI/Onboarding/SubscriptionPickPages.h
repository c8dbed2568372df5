#pragma once

#include <QScrollArea>

#include <vector>

#include "TelvaneUI/Onboarding/ChannelPickList.h"

class QVBoxLayout;

namespace telvane {

// The import window's list: every pick, in pages of 20 channels, each page
// a ChannelPickList built only once the scrolling comes near it, so a list
// of 500 channels does not build all its rows at once.
class SubscriptionPickPages : public QScrollArea {
    Q_OBJECT

public:
    SubscriptionPickPages(ChannelPickList::IsFollowed isFollowed, ChannelPickList::OnAdd onAdd,
                          const ThemePalette& palette, QWidget* parent = nullptr);

    void setPicks(std::vector<ChannelPick> picks);
    void refreshTicks();
    // The pages built so far.
    const std::vector<ChannelPickList*>& pages() const { return pages_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Builds pages until the content reaches a screenful below the visible area.
    void buildNearby();

    ChannelPickList::IsFollowed isFollowed_;
    ChannelPickList::OnAdd onAdd_;
    ThemePalette palette_;
    std::vector<ChannelPick> picks_;
    std::vector<std::size_t> starts_;
    std::vector<ChannelPickList*> pages_;
    QWidget* content_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
};

}  // namespace telvane
