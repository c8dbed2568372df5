/*
 * Chooses the text and tone of a card's status pill from the stream's phase, its schedule state,
 * its start and the clock.
 */
#include "TelvaneCore/Tray/CardStatusWord.h"

#include "TelvaneCore/Model/CountdownPhrase.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

std::string CardStatusWord::shouted() const { return text::uppercased(word); }

CardStatusWord CardStatusWord::of(StreamPhase phase, std::optional<Date> start,
                                  const std::optional<ScheduleState>& schedule, Date now) {
    // Only an upcoming stream gets the accent tone. A late schedule comes first, with latePhrase
    // of its overdue time. With no start it reads "soon"; otherwise it reads a countdown from now
    // to the start.
    switch (phase) {
        case StreamPhase::live: return {"LIVE", Tone::live};
        case StreamPhase::ended: return {"ENDED", Tone::quiet};
        case StreamPhase::offline: return {"IDLE", Tone::quiet};
        case StreamPhase::upcoming:
            if (schedule && schedule->isLate()) return {latePhrase(schedule->overdue), Tone::accent};
            if (!start) return {"soon", Tone::accent};
            return {countdownPhrase(*start, now), Tone::accent};
    }
    // Only for a phase outside StreamPhase, which then reads as idle.
    return {"IDLE", Tone::quiet};
}

}  // namespace telvane
