#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/GroupMode.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Player/PipRect.h"
#include "TelvaneCore/Player/PipSize.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Tray/ShowsQueue.h"
#include "TelvaneCore/Tray/ThemePalette.h"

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

// The panel sits under the chrome bar, off the window's left edge.
inline constexpr double panelTopInset = 36;
inline constexpr double cornerRadius = 10;
inline constexpr double tileCornerRadius = 4;
inline constexpr double currentOutline = 2;
inline constexpr double badgeHeight = 12;
inline constexpr double badgeMargin = 2;
inline constexpr double headerInset = 10;
inline constexpr double headerPoints = 10;
inline constexpr double tilePoints = 9;
inline constexpr double hoverAlpha = 0.16;
// Written for the ember look; the palette's inkNS carries them to the others.
inline constexpr RGBAColor boxInk{0.09, 0.07, 0.055, 0.78};
inline constexpr RGBAColor headerInk{0.78, 0.72, 0.66, 1};
inline constexpr RGBAColor badgeInk{0.96, 0.93, 0.89, 1};
inline constexpr RGBAColor badgeField{0, 0, 0, 0.6};

// What the picker lists: the channel's pageable streams while it runs two or
// more at once, else the episodes of a shows window's queue, else nothing.
std::vector<LiveSnapshot> streams(const std::optional<ChannelStatus>& status, GroupMode mode,
                                  const std::vector<ShowsQueue::Entry>& queue, Date now);
bool listsQueue(const std::optional<ChannelStatus>& status, GroupMode mode, const std::vector<ShowsQueue::Entry>& queue,
                Date now);
// "episode" or "live stream".
std::string noun(bool queue);

// The chrome offers the button only when a grid of the streams fits the window.
struct OfferFacts {
    bool failure = false;
    int streamCount = 0;
    bool hasWindow = false;
    PipSize content;
};
bool offered(const OfferFacts& facts);
// The panel shows while the user has it on, the chrome shows, no swap cover is up and it is offered.
bool showsPanel(bool open, bool chromeShown, bool swapCoverUp, bool isOffered);

// The snapshot a pick switches to: from the queue for the queue picker, else
// the status's streams; with the row it belongs to.
struct Target {
    LiveSnapshot snapshot;
    ChannelStatus status;
};
std::optional<Target> target(const std::string& videoId, bool queue, const std::optional<ChannelStatus>& status,
                             const std::vector<ShowsQueue::Entry>& entries, Date now);

// Within a tile of `size` (y up): the thumbnail along its top, the uptime
// badge in the thumbnail's lower right corner (in the thumbnail's own
// coordinates; none without an uptime), and the title line along its bottom.
struct TileParts {
    PipRect art;
    std::optional<PipRect> badge;
    PipRect title;
    bool operator==(const TileParts&) const = default;
};
TileParts tileParts(PipSize size, double thumbnailHeight, std::optional<double> badgeTextWidth);
// The header line along the top of a box of `size` (y up).
PipRect headerFrame(PipSize size);
// The tile's tool tip and accessible label.
std::string tip(const Row& row);

}  // namespace PipStreamPicker

}  // namespace telvane
