/*
 * Builds the follow list's height and the fields of each row from a found channel. frame picks
 * between the whole list and a scrolling one, and row fills in the title, detail, letter, picture
 * and tooltip of one pick.
 */
#include "TelvaneCore/Tray/ChannelPickList.h"

#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Tray/ThumbPlaceholder.h"

namespace telvane::ChannelPickList {

// A negative limit, or one no smaller than the pick count, falls through to the whole list.
Frame frame(std::size_t picks, std::optional<int> maxVisibleRows) {
    if (maxVisibleRows && *maxVisibleRows >= 0 && static_cast<std::size_t>(*maxVisibleRows) < picks) {
        // With 3 visible rows over 5 picks this gives 3 × 34 + 17 = 119 points, so half of the
        // fourth row shows.
        return {*maxVisibleRows * rowHeight + rowHeight / 2, true};
    }
    return {static_cast<double>(picks) * rowHeight, false};
}

int panelVisibleRows(const MenuModel& menu) { return menu.sectionsAreEmpty() ? 2 : 4; }

Row row(const ChannelPick& pick, bool followed) {
    Row r;
    r.title = pick.title;
    const std::optional<std::string> handle = pick.displayHandle();
    r.detail = handle.value_or("");
    // The separator goes in only when a handle came first, so a count alone stands without a
    // leading dot.
    if (pick.detail) r.detail += (r.detail.empty() ? "" : " · ") + *pick.detail;
    r.initial = ThumbPlaceholder::initial(pick.title, pick.handle.value_or(""));
    // The pick's fields are open to any writer: the check is made where the picture is asked for.
    if (pick.avatarURL) r.avatarURL = YouTubeURL::sanitizeMediaURL(*pick.avatarURL);
    r.followed = followed;
    r.tooltip = followed ? "Already followed" : "Follow " + pick.title;
    return r;
}

}  // namespace telvane::ChannelPickList
