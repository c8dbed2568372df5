/*
 * Lays out and fills the picker panel that lists a window's concurrent live streams or queued
 * episodes. layout fits a grid of 16:9 thumbnail tiles into the content size, and returns nothing
 * when even one row of one tile cannot fit; fits and offered build on it. streams and listsQueue
 * choose the same source: the channel's live streams when two or more are live, else the shows
 * queue. rows, header, uptime and tip produce the text, target resolves a chosen row back to its
 * snapshot and status, and tileParts and headerFrame place the parts inside a tile and the panel.
 */
#include "TelvaneCore/Player/PipStreamPicker.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "TelvaneCore/Player/PipStreamArrows.h"

namespace telvane::PipStreamPicker {

// Uses the same rule as the arrows, so the picker and the arrows are offered together.
bool shows(int liveCount, bool failureVisible) { return PipStreamArrows::shows(liveCount, failureVisible); }

// Columns are balanced across the rows needed. With a cap of 3, seven items need 3 rows and so 3
// columns, while four items need 2 rows and 2 columns rather than 3 and 1.
int columns(int count) {
    if (count <= 0) return 0;
    if (count <= maxColumns) return count;
    const int gridRows = (count + maxColumns - 1) / maxColumns;
    return (count + gridRows - 1) / gridRows;
}

std::optional<Layout> layout(int count, PipSize content, double topInset, double leftInset) {
    const double W = content.width, H = content.height;
    if (count < 1 || !std::isfinite(W) || !std::isfinite(H)) return std::nullopt;
    // Written as "not greater than zero" so that a non-finite inset fails here too.
    const double P = std::min(std::max(W - 2 * leftInset, 0.0), std::clamp(W * 0.7, minWidth, maxWidth));
    if (!(P > 0)) return std::nullopt;
    const int C = columns(count);
    if (C < 1) return std::nullopt;
    // Tile width is the panel width less the side padding and the gaps between columns, split
    // evenly.
    const double T = (P - 2 * horizontalPadding - (C - 1) * tileGap) / C;
    if (!(T > 0)) return std::nullopt;
    // Height left for tile rows once the insets, the control band, the padding and the header are
    // taken away.
    const double F = H - topInset - topGap - PipStreamArrows::controlBandHeight - 2 * verticalPadding - headerHeight;
    if (!(F > 0) || !std::isfinite(F)) return std::nullopt;
    // The thumbnail is 16:9, rounded to a whole number. The tile adds the title height below it.
    const double Th = std::round(T * 9 / 16);
    const double V = Th + tileTitleHeight;
    const double needed = std::ceil(static_cast<double>(count) / C);
    // R rows take R·V + (R−1)·gap, so adding one gap to each side counts the rows that fit.
    // Example: F 300, V 100, gap 10 gives floor(310/110) = 2. The count is capped at the rows the
    // items need.
    const double R = std::min(std::floor((F + tileGap) / (V + tileGap)), needed);
    if (R < 1) return std::nullopt;
    const double M = R * V + (R - 1) * tileGap + headerHeight + 2 * verticalPadding;

    Layout result;
    // Fewer tiles than items when rows run short, which header() reports as "x of y".
    const int shown = std::min(static_cast<int>(R) * C, count);
    for (int i = 0; i < shown; ++i) {
        const int r = i / C, c = i % C;
        result.tiles.push_back({horizontalPadding + c * (T + tileGap),
                                M - verticalPadding - headerHeight - (r + 1) * V - r * tileGap, T, V});
    }
    result.frame = {std::round(leftInset),
                    std::round(std::max(H - topInset - topGap - M, PipStreamArrows::controlBandHeight)), P, M};
    result.columns = C;
    result.thumbnailHeight = Th;
    return result;
}

bool fits(int count, double playerWidth, double playerHeight, double topInset) {
    // Uses sideInset as the left inset, the same way for every caller.
    return layout(count, {playerWidth, playerHeight}, topInset, sideInset).has_value();
}

std::string header(int count, std::optional<int> shown, const std::string& noun) {
    // The plural just appends "s", so 1 gives "1 episode" and a shown count of 3 of 5 gives "3 of
    // 5 live streams".
    const std::string nouns = count == 1 ? noun : noun + "s";
    if (!shown || *shown >= count) return fmt::format("{} {}", count, nouns);
    return fmt::format("{} of {} {}", *shown, count, nouns);
}

std::vector<Row> rows(const std::vector<LiveSnapshot>& streams, const std::optional<std::string>& current, Date now) {
    std::vector<Row> out;
    for (const auto& stream : streams) {
        // A stream without an id cannot be switched to and gets no row. An empty title falls back
        // to the id.
        if (!stream.videoId) continue;
        const std::string& id = *stream.videoId;
        out.push_back({id, stream.title && !stream.title->empty() ? *stream.title : id, uptime(stream, now),
                       stream.thumbnailURL, current == id});
    }
    return out;
}

std::string uptime(const LiveSnapshot& snapshot, Date now) {
    if (!snapshot.actualStart) return {};
    // The difference is treated as seconds and truncated. A start in the future gives an empty
    // badge.
    const double elapsed = std::trunc(now - *snapshot.actualStart);
    if (!std::isfinite(elapsed) || elapsed < 0) return {};
    if (elapsed < 86400) {
        const auto s = static_cast<long>(elapsed);
        // Examples: 125 reads "2:05" and 3725 reads "1:02:05".
        if (s < 3600) return fmt::format("{}:{:02}", s / 60, s % 60);
        return fmt::format("{}:{:02}:{:02}", s / 3600, s % 3600 / 60, s % 60);
    }
    const double days = std::floor(elapsed / 86400);
    // Whole days from one day up to 100 days (8,640,000 s). After that, years to one decimal, so
    // 200 days reads "0.5y".
    if (elapsed < 8640000) return fmt::format("{:.0f}d", days);
    return fmt::format("{:.1f}y", days / 365.25);
}

std::vector<LiveSnapshot> streams(const std::optional<ChannelStatus>& status, GroupMode mode,
                                  const std::vector<ShowsQueue::Entry>& queue, Date now) {
    // A channel with two or more live streams takes precedence over the queue. Otherwise queue
    // snapshots are listed only in shows mode.
    if (status && status->liveStreamCount(now) >= 2) return status->pageableStreams(now);
    std::vector<LiveSnapshot> out;
    if (mode != GroupMode::shows) return out;
    for (const auto& entry : queue) out.push_back(entry.snapshot);
    return out;
}

bool listsQueue(const std::optional<ChannelStatus>& status, GroupMode mode, const std::vector<ShowsQueue::Entry>& queue,
                Date now) {
    // True exactly when streams() would draw on a non-empty queue, keeping the noun and the target
    // lookup in step with the list.
    return (!status || status->liveStreamCount(now) <= 1) && mode == GroupMode::shows && !queue.empty();
}

std::string noun(bool queue) { return queue ? "episode" : "live stream"; }

bool offered(const OfferFacts& facts) {
    // A failure, fewer than two streams or no window rules the panel out before any layout is
    // tried.
    if (facts.failure || facts.streamCount < 2 || !facts.hasWindow) return false;
    return fits(facts.streamCount, facts.content.width, facts.content.height, panelTopInset);
}

bool showsPanel(bool open, bool chromeShown, bool swapCoverUp, bool isOffered) {
    return open && chromeShown && !swapCoverUp && isOffered;
}

std::optional<Target> target(const std::string& videoId, bool queue, const std::optional<ChannelStatus>& status,
                             const std::vector<ShowsQueue::Entry>& entries, Date now) {
    // The first matching entry wins. A queue entry carries its own status, while a live stream
    // uses the channel status.
    if (queue) {
        for (const auto& entry : entries) {
            if (entry.snapshot.videoId == videoId) return Target{entry.snapshot, entry.status};
        }
        return std::nullopt;
    }
    if (!status) return std::nullopt;
    for (const auto& stream : status->pageableStreams(now)) {
        if (stream.videoId == videoId) return Target{stream, *status};
    }
    return std::nullopt;
}

// The thumbnail fills the tile's full width at height T, at the end opposite the title strip.
TileParts tileParts(PipSize size, double thumbnailHeight, std::optional<double> badgeTextWidth) {
    const double W = size.width, H = size.height, T = thumbnailHeight;
    TileParts parts{{0, H - T, W, T}, std::nullopt, {0, 0, W, tileTitleHeight}};
    if (badgeTextWidth) {
        // Never wider than the tile less its margins, however long the uptime reads.
        const double width = std::max(std::min(*badgeTextWidth + 6, W - 2 * badgeMargin), 0.0);
        // The badge is the text width plus 6, positioned badgeMargin in from the right edge.
        parts.badge = PipRect{W - width - badgeMargin, badgeMargin, width, badgeHeight};
    }
    return parts;
}

PipRect headerFrame(PipSize size) {
    // Spans the panel width less headerInset on each side, with the same verticalPadding offset
    // that layout uses above the first row of tiles.
    return {headerInset, size.height - verticalPadding - headerHeight, size.width - 2 * headerInset, headerHeight};
}

// The current row's tooltip reads "Playing now". Any other reads "Switch to" followed by its
// title, which may be the id.
std::string tip(const Row& row) { return row.isCurrent ? "Playing now" : "Switch to " + row.title; }

}  // namespace telvane::PipStreamPicker
