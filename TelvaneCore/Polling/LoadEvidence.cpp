/*
 * Combines the evidence of a load's steps: flags are or-ed and id sets united, while strike counts
 * pass over only from a step that set them.
 */
#include "TelvaneCore/Polling/LoadEvidence.h"

namespace telvane {

const LoadEvidence& LoadEvidence::none() {
    // Built once and shared by all callers.
    static const LoadEvidence empty;
    return empty;
}

LoadEvidence LoadEvidence::merging(const LoadEvidence& other) const {
    LoadEvidence merged = *this;
    merged.confirmed = confirmed || other.confirmed;
    merged.playerAnswered = playerAnswered || other.playerAnswered;
    merged.channelAnswered = channelAnswered || other.channelAnswered;
    merged.answeredIds.insert(other.answeredIds.begin(), other.answeredIds.end());
    merged.readIds.insert(other.readIds.begin(), other.readIds.end());
    if (!other.strikes.isUnchanged()) merged.strikes = other.strikes;
    return merged;
}

}  // namespace telvane
