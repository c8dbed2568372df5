/*
 * Fills a new window's seed from the remembered preferences of its channel, or leaves the defaults
 * when there are none.
 */
#include "TelvaneCore/Player/PipSessionSeed.h"

namespace telvane {

PipSessionSeed PipSessionSeed::from(const std::optional<PipPrefs>& remembered, bool showsStats) {
    PipSessionSeed seed;
    seed.showsStats = showsStats;
    if (!remembered) return seed;
    const PipPrefs& prefs = *remembered;
    seed.volume = prefs.volume;
    seed.pinned = prefs.pinned;
    // Optional flags count only when true: absent and false both give false.
    seed.chatOpen = prefs.chatOpen == true;
    seed.audioOnly = prefs.audioOnly == true;
    seed.playbackRate = prefs.playbackRate;
    seed.quality = prefs.quality;
    seed.qualityChosen = prefs.qualityChosen;
    seed.resumeVideoId = prefs.resumeVideoId;
    seed.resumeSeconds = prefs.resumeSeconds;
    // A missing width takes the default before clamping, so the result is always within the clamp.
    seed.chatWidth = PipPrefs::clampedChatWidth(prefs.chatWidth.value_or(PipPrefs::defaultChatWidth));
    // userPick is set only for an explicit choice; a quality with qualityChosen false or absent
    // leaves it empty.
    if (prefs.qualityChosen == true) seed.userPick = prefs.quality;
    return seed;
}

}  // namespace telvane
