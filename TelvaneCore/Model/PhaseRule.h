#pragma once

#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// An upcoming snapshot without a waiting-room stamp is retired once its
// scheduled start lies more than this far in the past.
inline constexpr double upcomingExpiryGrace = 14400;
// Overdue seconds from which an upcoming stream counts as late.
inline constexpr double upcomingLateAfter = 900;
// Overdue seconds from which an upcoming stream counts as a probable no-show.
inline constexpr double upcomingNoShowAfter = 3600;
// Retirement of a snapshot that carries a waiting-room stamp.
inline constexpr double upcomingStampedExpiry = 5400;

// The phase of a snapshot at an instant; never stored, always worked out.
// An end that lies ahead of `now` does not end the stream.
StreamPhase classify(const LiveSnapshot& snapshot, Date now);

// Upcoming or live at `now`: a stream that still matters.
bool isUpcomingOrLive(const LiveSnapshot& snapshot, Date now);

// live 0, upcoming 1, ended 2, offline 3.
int phaseSortRank(StreamPhase phase);

// An upcoming snapshot that should no longer be shown.
bool isExpiredUpcoming(const LiveSnapshot& snapshot, Date now);

// The snapshot itself, or for an expired upcoming one the channel's blank
// offline snapshot (handle, id and title kept).
LiveSnapshot displaySnapshot(const LiveSnapshot& snapshot, Date now);

}  // namespace telvane
