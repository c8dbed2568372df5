#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "TelvaneCore/Roster/ChannelPick.h"
#include "TelvaneCore/Tray/MenuModel.h"

namespace telvane {

// The rows of found channels with a follow box each, as the panel's search
// results and the setup's channel page show them.
namespace ChannelPickList {

inline constexpr double rowHeight = 34;

// How tall the list stands: whole, or scrolling with half a row peeking.
struct Frame {
    double height = 0;
    bool scrolls = false;

    bool operator==(const Frame&) const = default;
};
Frame frame(std::size_t picks, std::optional<int> maxVisibleRows);

// The panel's results show two rows over an empty panel, four otherwise.
int panelVisibleRows(const MenuModel& menu);

// What one row shows.
struct Row {
    std::string title;
    std::string detail;  // the handle and the count, those present
    std::string initial;  // the avatar's letter, under the picture or instead of it
    // The picture, only where every artwork may come from.
    std::optional<std::string> avatarURL;
    bool followed = false;
    std::string tooltip;

    bool operator==(const Row&) const = default;
};
Row row(const ChannelPick& pick, bool followed);

}  // namespace ChannelPickList

}  // namespace telvane
