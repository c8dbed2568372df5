/*
 * Turns one tick's channel rows into the panel model. The icon phase and headline come from the
 * rows of channels that are not hidden, the sections from makeSections, and the flat row list from
 * every section except the today bucket, in section order.
 */
#include "TelvaneCore/Tray/MenuModelBuilder.h"

#include <algorithm>

#include "TelvaneCore/Tray/MenuTexts.h"
#include "TelvaneCore/Tray/PanelSections.h"
#include "TelvaneCore/Tray/RowOrder.h"

namespace telvane {

namespace {

std::vector<ChannelStatus> visibleRows(const std::vector<ChannelStatus>& rows) {
    std::vector<ChannelStatus> out;
    out.reserve(rows.size());
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(out),
                 [](const ChannelStatus& row) { return !row.channel.hidden; });
    return out;
}

}  // namespace

StreamPhase overallPhase(const std::vector<ChannelStatus>& rows) {
    // Live wins over upcoming: one confirmed live row makes the icon live; an unconfirmed live row
    // passes neither test and counts as offline.
    if (std::any_of(rows.begin(), rows.end(), [](const ChannelStatus& r) { return r.isConfirmedLive(); })) {
        return StreamPhase::live;
    }
    if (std::any_of(rows.begin(), rows.end(),
                    [](const ChannelStatus& r) { return r.phase == StreamPhase::upcoming; })) {
        return StreamPhase::upcoming;
    }
    return StreamPhase::offline;
}

MenuModel makeMenuModel(std::vector<ChannelStatus>&& rows, const std::vector<ChannelGroup>& groups,
                        const WatchHistory& history, Date now) {
    // A tick's rows leave the hidden channels out already: no copy of them then.
    const bool anyHidden =
        std::any_of(rows.begin(), rows.end(), [](const ChannelStatus& r) { return r.channel.hidden; });
    // When nothing is hidden, someVisible stays empty and visible refers to rows itself, which is
    // why the phase and headline are worked out before rows is moved.
    const std::vector<ChannelStatus> someVisible = anyHidden ? visibleRows(rows) : std::vector<ChannelStatus>{};
    const std::vector<ChannelStatus>& visible = anyHidden ? someVisible : rows;
    const StreamPhase overall = overallPhase(visible);
    std::string headline = TrayHeadline::compact(visible, now);
    // Rows is moved out from here on, so any use of visible, which may refer to it, belongs above
    // this line.
    std::vector<MenuSection> sections = makeSections(std::move(rows), groups, history, now);
    // Counted first so shown is reserved once.
    std::size_t shownCount = 0;
    for (const auto& section : sections)
        if (!section.group.isTodayBucket()) shownCount += section.rows.size();
    std::vector<ChannelStatus> shown;
    shown.reserve(shownCount);
    for (const auto& section : sections) {
        if (section.group.isTodayBucket()) continue;
        shown.insert(shown.end(), section.rows.begin(), section.rows.end());
    }
    return MenuModel(overall, std::move(shown), std::move(headline), std::move(sections), now);
}

MenuModel makeMenuModel(const std::vector<ChannelStatus>& rows, const std::vector<ChannelGroup>& groups,
                        const WatchHistory& history, Date now) {
    // Copies the rows once and hands the copy to the moving overload.
    return makeMenuModel(std::vector<ChannelStatus>(rows), groups, history, now);
}

MenuModel makeMenuModel(const std::vector<ChannelStatus>& rows, Date now) {
    // Hidden channels are filtered before grouping here too, and the flat rows are sorted in the
    // live-streams order instead of gathered from the sections.
    const std::vector<ChannelStatus> visible = visibleRows(rows);
    std::vector<MenuSection> sections = makeSections(visible, ChannelGroup::defaults(), WatchHistory(), now);
    return MenuModel(overallPhase(visible), sortedRows(visible, GroupMode::liveStreams, now),
                     TrayHeadline::compact(visible, now), std::move(sections), now);
}

}  // namespace telvane
