/*
 * Orders one group's channel rows for display. Sorting works on vectors of positions, and rows are
 * copied or moved only at the end. In live-streams mode the whole group is sorted by arrangement,
 * confirmed live rows are then moved ahead, and no-show rows sink below real ones. In other modes
 * rows split into live broadcasts, everything else, and upcoming broadcasts. Each part is ordered
 * on its own, and the parts are joined live, then the rest, then upcoming.
 */
#include "TelvaneCore/Tray/RowOrder.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Support/LocalizedCompare.h"
#include "TelvaneCore/Tray/NoShowRows.h"
#include "TelvaneCore/Tray/RowPositions.h"

namespace telvane {

namespace {

using RowPositions::Order;

// The last tie-break in both orderings, locale-aware and ignoring case.
bool handleBefore(const ChannelStatus& a, const ChannelStatus& b) {
    return text::localizedCaseInsensitiveCompare(a.channel.handle, b.channel.handle) < 0;
}

bool arrangedBefore(const ChannelStatus& a, const ChannelStatus& b) {
    auto placement = [](const ChannelStatus& r) {
        // A sortIndex of 0 or below means unplaced. Mapping it to the maximum puts such rows after
        // every placed one, so indexes 3, 0, 1 sort as 1, 3, 0.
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
    // Only unplaced rows can differ here, since placed rows with equal placement have equal
    // sortIndex.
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

template <class Before>
void stableSortOrder(Order& order, const std::vector<ChannelStatus>& rows, Before before) {
    // A stable sort keeps the incoming order among rows the predicate counts as equal.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return before(rows[a], rows[b]); });
}

// Records the positions held by live rows, then refills just those positions with confirmed rows
// first and unconfirmed after, each in its prior order. For example, live-unconfirmed at 0, other
// at 1 and live-confirmed at 2 become confirmed at 0, other at 1 and unconfirmed at 2.
void confirmedLiveFirst(Order& order, const std::vector<ChannelStatus>& rows) {
    std::vector<std::size_t> positions;
    Order confirmed, unconfirmed;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const ChannelStatus& row = rows[order[i]];
        if (row.phase != StreamPhase::live) continue;
        positions.push_back(i);
        (row.confirmed ? confirmed : unconfirmed).push_back(order[i]);
    }
    confirmed.insert(confirmed.end(), unconfirmed.begin(), unconfirmed.end());
    for (std::size_t k = 0; k < positions.size(); ++k) order[positions[k]] = confirmed[k];
}

// The live-streams order of the rows at `order`'s positions.
void liveStreamsOrder(Order& order, const std::vector<ChannelStatus>& rows, Date now) {
    stableSortOrder(order, rows, arrangedBefore);
    confirmedLiveFirst(order, rows);
    noShowsBelowRealRows(order, rows, now);
}

Order displayOrder(const std::vector<ChannelStatus>& rows, GroupMode mode, Date now) {
    Order order = RowPositions::all(rows.size());
    if (mode == GroupMode::liveStreams) {
        liveStreamsOrder(order, rows, now);
        return order;
    }
    Order live, upcoming, own;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ChannelStatus& row = rows[i];
        // A row without publishedAt counts as a broadcast. It joins the live or upcoming part only
        // when its stored phase and the phase classify gives now agree; a broadcast stored live
        // that classifies otherwise falls into own.
        const bool broadcast = !row.snapshot.publishedAt;
        const StreamPhase current = classify(row.snapshot, now);
        if (broadcast && row.phase == StreamPhase::live && current == StreamPhase::live) {
            live.push_back(i);
        } else if (broadcast && row.phase == StreamPhase::upcoming && current == StreamPhase::upcoming) {
            upcoming.push_back(i);
        } else {
            own.push_back(i);
        }
    }
    // Own rows are ordered by publication alone, while both broadcast parts reuse the live-streams
    // order.
    stableSortOrder(own, rows, publishedBefore);
    liveStreamsOrder(live, rows, now);
    liveStreamsOrder(upcoming, rows, now);
    order = std::move(live);
    order.insert(order.end(), own.begin(), own.end());
    order.insert(order.end(), upcoming.begin(), upcoming.end());
    return order;
}

// Moves rows out of the caller's vector. Each position should appear once in order, since a
// repeated one would be moved twice.
std::vector<ChannelStatus> inOrder(std::vector<ChannelStatus>& rows, const Order& order) {
    std::vector<ChannelStatus> out;
    out.reserve(order.size());
    for (const std::size_t i : order) out.push_back(std::move(rows[i]));
    return out;
}

}  // namespace

std::vector<ChannelStatus> arrangedRows(const std::vector<ChannelStatus>& rows) {
    Order order = RowPositions::all(rows.size());
    stableSortOrder(order, rows, arrangedBefore);
    return RowPositions::copied(rows, order);
}

std::vector<ChannelStatus> confirmedLiveFirst(const std::vector<ChannelStatus>& rows) {
    Order order = RowPositions::all(rows.size());
    confirmedLiveFirst(order, rows);
    return RowPositions::copied(rows, order);
}

std::vector<ChannelStatus> sortedRows(std::vector<ChannelStatus>&& rows, GroupMode mode, Date now) {
    const Order order = displayOrder(rows, mode, now);
    return inOrder(rows, order);
}

std::vector<ChannelStatus> sortedRows(const std::vector<ChannelStatus>& rows, GroupMode mode, Date now) {
    // Copies once, then takes the moving path.
    return sortedRows(std::vector<ChannelStatus>(rows), mode, now);
}

}  // namespace telvane
