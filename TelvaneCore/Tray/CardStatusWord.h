#pragma once

#include <optional>
#include <string>

#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Model/ScheduleState.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// The pill on a card: LIVE, ENDED, IDLE or the time to an upcoming start.
struct CardStatusWord {
    enum class Tone { live, accent, quiet };

    std::string word;
    Tone tone = Tone::quiet;

    // The word in capitals (locale-independent).
    std::string shouted() const;

    // A late or no-show schedule wins over the start; an upcoming stream
    // without a start reads "soon".
    static CardStatusWord of(StreamPhase phase, std::optional<Date> start, const std::optional<ScheduleState>& schedule,
                             Date now);

    bool operator==(const CardStatusWord&) const = default;
};

}  // namespace telvane
