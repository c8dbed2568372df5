/*
 * Marks upcoming rows whose schedule reads as a probable no-show, then moves them as one block, in
 * their existing order, to just after the last live or upcoming row among the others. The position
 * form rearranges indices in place. The copying form builds an identity order, runs the position
 * form on it, then copies the rows in the resulting order.
 */
#include "TelvaneCore/Tray/NoShowRows.h"

#include "TelvaneCore/Model/ScheduleState.h"

namespace telvane {

bool isNoShowRow(const ChannelStatus& row, Date now) {
    if (row.phase != StreamPhase::upcoming) return false;
    auto state = ScheduleState::of(row.snapshot, now);
    return state && state->isNoShow();
}

void noShowsBelowRealRows(RowPositions::Order& order, const std::vector<ChannelStatus>& rows, Date now) {
    RowPositions::Order noShows, rest;
    // The split is stable: each list keeps the relative order the rows had in `order`.
    for (const std::size_t i : order) (isNoShowRow(rows[i], now) ? noShows : rest).push_back(i);
    if (noShows.empty()) return;

    std::size_t insertAt = 0;
    // insertAt ends one past the last active row, or stays 0 when there is none. For example,
    // remaining phases live, ended, upcoming, ended give 3.
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const StreamPhase phase = rows[rest[i]].phase;
        if (phase == StreamPhase::upcoming || phase == StreamPhase::live) insertAt = i + 1;
    }
    rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(insertAt), noShows.begin(), noShows.end());
    order = std::move(rest);
}

std::vector<ChannelStatus> noShowsBelowRealRows(const std::vector<ChannelStatus>& rows, Date now) {
    RowPositions::Order order = RowPositions::all(rows.size());
    noShowsBelowRealRows(order, rows, now);
    return RowPositions::copied(rows, order);
}

}  // namespace telvane
