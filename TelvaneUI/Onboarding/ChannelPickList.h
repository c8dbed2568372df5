#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "TelvaneCore/Roster/ChannelPick.h"
#include "TelvaneCore/Tray/ThemePalette.h"

class QScrollArea;

namespace telvane {

// A list of channels offered for following: each row shows the channel's
// name, handle and detail with a tick box that is on once the channel is
// followed; ticking it hands the channel on. Whether a channel counts as
// followed is the caller's rule, asked again by refreshTicks.
class ChannelPickList : public QWidget {
    Q_OBJECT

public:
    using IsFollowed = std::function<bool(const ChannelPick&)>;
    using OnAdd = std::function<void(const ChannelPick&)>;

    static constexpr int rowHeight = 44;

    ChannelPickList(std::vector<ChannelPick> picks, IsFollowed isFollowed, OnAdd onAdd,
                    std::optional<int> maxVisibleRows, const ThemePalette& palette, QWidget* parent = nullptr);

    const std::vector<ChannelPick>& picks() const { return picks_; }
    void refreshTicks();
    QSize sizeHint() const override;

private:
    std::vector<ChannelPick> picks_;
    IsFollowed isFollowed_;
    OnAdd onAdd_;
    std::optional<int> maxVisibleRows_;
    std::vector<QWidget*> rows_;
};

}  // namespace telvane
