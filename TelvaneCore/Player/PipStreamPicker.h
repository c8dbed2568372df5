#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Player/PipRect.h"
#include "TelvaneCore/Player/PipSize.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// The grid of a channel's concurrent streams (or a queue's episodes) that a
// player window overlays to switch between them.
namespace PipStreamPicker {

inline constexpr double horizontalPadding = 10;
inline constexpr double verticalPadding = 8;
inline constexpr double headerHeight = 20;
inline constexpr double tileGap = 6;
inline constexpr double tileTitleHeight = 14;
inline constexpr int maxColumns = 5;
inline constexpr double minWidth = 220;
inline constexpr double maxWidth = 420;
inline constexpr double sideInset = 12;
inline constexpr double topGap = 12;

struct Row {
    std::string videoId;
    std::string title;   // the video id when the stream has no title
    std::string uptime;  // empty when the start is not known
    std::optional<std::string> thumbnailURL;
    bool isCurrent = false;

    bool operator==(const Row&) const = default;
};

struct Layout {
    PipRect frame;               // in the window's content, y up
    std::vector<PipRect> tiles;  // in the panel, y up, one per shown tile
    int columns = 0;
    double thumbnailHeight = 0;

    bool operator==(const Layout&) const = default;
};

bool shows(int liveCount, bool failureVisible);
int columns(int count);
// Nothing when not even one row of tiles fits.
[[nodiscard]] std::optional<Layout> layout(int count, PipSize content, double topInset, double leftInset);
bool fits(int count, double playerWidth, double playerHeight, double topInset);
// "3 live streams", "5 of 8 live streams".
std::string header(int count, std::optional<int> shown, const std::string& noun);
std::vector<Row> rows(const std::vector<LiveSnapshot>& streams, const std::optional<std::string>& current, Date now);
// "7:05", "1:02:03", "3d", "0.3y"; empty without a start or before it.
std::string uptime(const LiveSnapshot& snapshot, Date now);

}  // namespace PipStreamPicker

}  // namespace telvane
