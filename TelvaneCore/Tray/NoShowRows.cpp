#include "TelvaneCore/Tray/NoShowRows.h"

#include "TelvaneCore/Model/ScheduleState.h"

namespace telvane {

bool isNoShowRow(const ChannelStatus& row, Date now) {
    if (row.phase != StreamPhase::upcoming) return false;
    auto state = ScheduleState::of(row.snapshot, now);
    return state && state->isNoShow();
}

std::vector<ChannelStatus> noShowsBelowRealRows(const std::vector<ChannelStatus>& rows, Date now) {
    std::vector<ChannelStatus> noShows, rest;
    for (const auto& row : rows) (isNoShowRow(row, now) ? noShows : rest).push_back(row);
    if (noShows.empty()) return rows;

    std::size_t insertAt = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i].phase == StreamPhase::upcoming || rest[i].phase == StreamPhase::live) insertAt = i + 1;
    }
    rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(insertAt), noShows.begin(), noShows.end());
    return rest;
}

}  // namespace telvane
