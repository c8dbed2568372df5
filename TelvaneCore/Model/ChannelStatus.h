#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/GroupMode.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// One row of the panel: a followed channel with what a tick learned of it.
// Rows compare without `nextPoll`, so a changed poll interval alone does not
// count as a change of the row.
struct ChannelStatus {
    static constexpr std::string_view oftenMissesHint = "often doesn't start";

    FollowedChannel channel;
    LiveSnapshot snapshot;  // the one snapshot the row stands for
    StreamPhase phase = StreamPhase::offline;
    double nextPoll = 0;  // seconds
    std::optional<std::string> watchURL;
    std::vector<LiveSnapshot> streams;  // never empty: holds at least `snapshot`
    bool confirmed = false;
    int unseenCount = 0;
    bool oftenMissesSchedules = false;

    // An empty `streams` becomes the one-element list of `snapshot`.
    ChannelStatus(FollowedChannel channel, LiveSnapshot snapshot, StreamPhase phase, double nextPoll,
                  std::optional<std::string> watchURL, std::vector<LiveSnapshot> streams = {}, bool confirmed = false,
                  int unseenCount = 0, bool oftenMissesSchedules = false);

    bool isConfirmedLive() const { return phase == StreamPhase::live && confirmed; }

    // The streams live at `now`, in list order.
    std::vector<LiveSnapshot> liveStreams(Date now) const;
    std::size_t liveStreamCount(Date now) const;
    // The live streams, or when none is live the upload rows.
    std::vector<LiveSnapshot> pageableStreams(Date now) const;
    // What a card of a group with this mode pages through.
    std::vector<LiveSnapshot> cardStreams(GroupMode mode, Date now) const;

    // Video title, else channel title, else "@handle".
    std::string headlineTitle() const;
    // Prefixed with the hint when the channel often misses its schedules and
    // the row's snapshot has a schedule state at `now`.
    std::string cardTitle(Date now) const;

    // A copy re-centred on `stream` (which need not be one of `streams`).
    ChannelStatus focusing(const LiveSnapshot& stream, Date now) const;

    // "<channel key>|<video id or ->|<phase>".
    std::string rowID() const;

    bool operator==(const ChannelStatus& other) const;
};

}  // namespace telvane
