#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/GroupMode.h"
#include "TelvaneCore/Player/PipStreamArrows.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Tray/ShowsQueue.h"

namespace telvane {

// Where a player window's previous and next steps lead: through its shows
// queue, or through its channel's concurrent streams; why a step is refused,
// and what the arrows say.
namespace PipStepping {

using Ignored = PipStreamArrows::Ignored;

// What the window steps through.
struct Pages {
    GroupMode mode = GroupMode::liveStreams;
    const std::vector<ShowsQueue::Entry>* queue = nullptr;
    const std::optional<ChannelStatus>* status = nullptr;
    std::string_view videoId;
    Date now;

    bool throughQueue() const;
    std::vector<LiveSnapshot> streams() const;  // the status row's pageable streams
    std::size_t count() const;
};

// None when the step may be made (an empty queue refuses nothing).
std::optional<Ignored> queueRefusal(const std::vector<ShowsQueue::Entry>& queue, std::string_view videoId, int step);
// The entry a step that is not refused leads to; the first when the video left the queue.
std::size_t queueTarget(const std::vector<ShowsQueue::Entry>& queue, std::string_view videoId, int step);

// Why an arrow key does not step, first match wins; none when it steps.
struct KeyFacts {
    bool yielded = false;  // another web view or a text field has the focus
    bool failure = false;
    std::size_t pages = 0;
    bool autoRepeat = false;
    bool stepLanding = false;  // the last step's swap cover still shows
};
std::optional<Ignored> keyVerdict(const KeyFacts& facts);

struct Tips {
    std::string back;
    std::string forward;
    bool operator==(const Tips&) const = default;
};
// "Previous episode (2 of 3)", "Next live stream from this channel"; the
// position only while the arrows show.
Tips tips(const Pages& pages, bool arrowsShow);

// The refusal line of a step.
struct Refusal {
    int step = 0;
    std::string_view videoId;
    Ignored reason = Ignored::notWanted;
    bool shows = false;
    std::optional<std::string> groupId;
    std::size_t queueCount = 0;
    std::optional<std::size_t> position;  // 0-based
    std::size_t ownStreams = 0;
    bool failure = false;
    std::string_view focus = "none";
};
std::string refusalLine(const Refusal& refusal);

}  // namespace PipStepping

}  // namespace telvane
