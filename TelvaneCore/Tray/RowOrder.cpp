#include "TelvaneCore/Tray/RowOrder.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Support/LocalizedCompare.h"
#include "TelvaneCore/Tray/NoShowRows.h"

namespace telvane {

namespace {

bool handleBefore(const ChannelStatus& a, const ChannelStatus& b) {
    return text::localizedCaseInsensitiveCompare(a.channel.handle, b.channel.handle) < 0;
}

bool arrangedBefore(const ChannelStatus& a, const ChannelStatus& b) {
    auto placement = [](const ChannelStatus& r) {
        return r.channel.sortIndex > 0 ? r.channel.sortIndex : std::numeric_limits<std::int64_t>::max();
    };
    if (placement(a) != placement(b)) return placement(a) < placement(b);
    const int ra = phaseSortRank(a.phase), rb = phaseSortRank(b.phase);
    if (ra != rb) return ra < rb;
    if (a.phase == StreamPhase::upcoming && b.phase == StreamPhase::upcoming) {
        const Date sa = a.snapshot.scheduledStart.value_or(Date::distantFuture());
        const Date sb = b.snapshot.scheduledStart.value_or(Date::distantFuture());
        if (sa != sb) return sa < sb;
    }
    if (a.channel.sortIndex != b.channel.sortIndex) return a.channel.sortIndex < b.channel.sortIndex;
    return handleBefore(a, b);
}

// Newest publication first; dated rows before undated ones; then by handle.
bool publishedBefore(const ChannelStatus& a, const ChannelStatus& b) {
    const auto& pa = a.snapshot.publishedAt;
    const auto& pb = b.snapshot.publishedAt;
    if (pa && pb && *pa != *pb) return *pa > *pb;
    if (pa && !pb) return true;
    if (!pa && pb) return false;
    return handleBefore(a, b);
}

}  // namespace

std::vector<ChannelStatus> arrangedRows(const std::vector<ChannelStatus>& rows) {
    std::vector<ChannelStatus> out = rows;
    std::stable_sort(out.begin(), out.end(), arrangedBefore);
    return out;
}

std::vector<ChannelStatus> confirmedLiveFirst(const std::vector<ChannelStatus>& rows) {
    std::vector<std::size_t> positions;
    std::vector<ChannelStatus> confirmed, unconfirmed;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].phase != StreamPhase::live) continue;
        positions.push_back(i);
        (rows[i].confirmed ? confirmed : unconfirmed).push_back(rows[i]);
    }
    std::vector<ChannelStatus> out = rows;
    confirmed.insert(confirmed.end(), unconfirmed.begin(), unconfirmed.end());
    for (std::size_t k = 0; k < positions.size(); ++k) out[positions[k]] = std::move(confirmed[k]);
    return out;
}

std::vector<ChannelStatus> sortedRows(const std::vector<ChannelStatus>& rows, GroupMode mode, Date now) {
    if (mode == GroupMode::liveStreams) {
        return noShowsBelowRealRows(confirmedLiveFirst(arrangedRows(rows)), now);
    }
    std::vector<ChannelStatus> live, upcoming, own;
    for (const auto& row : rows) {
        const bool broadcast = !row.snapshot.publishedAt;
        const StreamPhase current = classify(row.snapshot, now);
        if (broadcast && row.phase == StreamPhase::live && current == StreamPhase::live) {
            live.push_back(row);
        } else if (broadcast && row.phase == StreamPhase::upcoming && current == StreamPhase::upcoming) {
            upcoming.push_back(row);
        } else {
            own.push_back(row);
        }
    }
    std::stable_sort(own.begin(), own.end(), publishedBefore);
    std::vector<ChannelStatus> out = sortedRows(live, GroupMode::liveStreams, now);
    out.insert(out.end(), own.begin(), own.end());
    for (auto& row : sortedRows(upcoming, GroupMode::liveStreams, now)) out.push_back(std::move(row));
    return out;
}

}  // namespace telvane
