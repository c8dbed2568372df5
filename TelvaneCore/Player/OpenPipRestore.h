#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Catalog/LiveStatusBatch.h"
#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Player/OpenPipSnapshot.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// Which recorded player windows reopen at launch: only from a recent record,
// at most three, and only where the channel's row still shows the video.
namespace OpenPipRestore {

inline constexpr double maximumAge = 43200;
inline constexpr int defaultLimit = 3;

enum class Confirmation { recording, api, tick };

struct Opening {
    ChannelStatus row;
    bool isLive = false;
    Confirmation confirmedBy = Confirmation::recording;

    bool operator==(const Opening&) const = default;
};

struct EarlyDecision {
    std::vector<Opening> open;
    std::vector<std::string> dropped;  // video ids whose broadcast ended
    std::vector<OpenPipRecord> later;  // for the decision after the first tick

    bool operator==(const EarlyDecision&) const = default;
};

// The rows to reopen, in record order, at most `limit`. A record is as old
// as its own time when it has one, else as the snapshot.
std::vector<ChannelStatus> plan(const std::vector<OpenPipRecord>& recorded, const std::vector<ChannelStatus>& rows,
                                std::optional<Date> writtenAt, Date now, int limit);
// A broadcast not yet ended: its state must be confirmed before it reopens as live.
bool needsLiveCheck(const ChannelStatus& row);
std::vector<std::string> liveIdsToConfirm(const std::vector<ChannelStatus>& rows);
EarlyDecision beforeTick(const std::vector<OpenPipRecord>& recorded, const std::vector<ChannelStatus>& planned,
                         const std::optional<LiveStatusBatch>& batch, Date now);
std::vector<Opening> afterTick(const std::vector<OpenPipRecord>& later, const std::vector<ChannelStatus>& rows,
                               std::optional<Date> writtenAt, Date now, int alreadyOpened);

// What a quit keeps of a launch's records not yet reopened or dropped: each
// dated from the quit that first recorded it, none past the maximum age, and
// none once the launch has reopened its limit (it would open no more).
std::vector<OpenPipRecord> stillWaiting(const std::vector<OpenPipRecord>& later, Date writtenAt, int alreadyOpened,
                                        Date now);
// The record a quit writes: the windows open now first, then the waiting
// records of videos not open. None when both are empty.
std::optional<OpenPipSnapshot> withWaiting(std::optional<OpenPipSnapshot> open,
                                           const std::vector<OpenPipRecord>& waiting, Date now);

}  // namespace OpenPipRestore

template <>
struct EnumText<OpenPipRestore::Confirmation> {
    using C = OpenPipRestore::Confirmation;
    // A restore on the record alone logs "none".
    static constexpr std::array<std::pair<C, std::string_view>, 3> names{{
        {C::recording, "none"},
        {C::api, "api"},
        {C::tick, "tick"},
    }};
};

}  // namespace telvane
