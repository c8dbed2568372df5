/*
 * Computes which fields of a preference record changed since the last one handed on, and merges
 * such a delta back onto a stored record. between compares field by field and skips fields the new
 * record lacks, so a delta only adds or replaces values. applied starts a fresh record when there
 * is no base. It re-clamps incoming values the way the PipPrefs constructor does, so a delta
 * cannot put an out-of-range value into memory.
 */
#include "TelvaneCore/Player/PipPrefsDelta.h"

#include "TelvaneCore/Player/PipPlayback.h"

namespace telvane {

namespace {

// Puts the new value in the delta when it is present and the old one is not the same.
template <class T>
void putIfChanged(std::optional<T>& slot, const std::optional<PipPrefs>& old, std::optional<T> PipPrefs::*member,
                  const PipPrefs& current) {
    const std::optional<T>& value = current.*member;
    if (!value) return;
    // Comparing the optionals means an old none against a new value counts as a change.
    if (old && (*old).*member == value) return;
    slot = value;
}

template <class T>
void take(std::optional<T>& slot, const std::optional<T>& value) {
    if (value) slot = value;
}

}  // namespace

bool PipPrefsDelta::isEmpty() const { return *this == PipPrefsDelta{}; }

PipPrefsDelta PipPrefsDelta::between(const std::optional<PipPrefs>& old, const PipPrefs& current, Date now) {
    PipPrefsDelta delta;
    // With no old record, volume and pinned are always put in, so the first delta is never empty.
    if (!old || old->volume != current.volume) delta.volume = current.volume;
    if (!old || old->pinned != current.pinned) delta.pinned = current.pinned;
    putIfChanged(delta.frame, old, &PipPrefs::frame, current);
    putIfChanged(delta.chatOpen, old, &PipPrefs::chatOpen, current);
    putIfChanged(delta.chatWidth, old, &PipPrefs::chatWidth, current);
    putIfChanged(delta.playbackRate, old, &PipPrefs::playbackRate, current);
    putIfChanged(delta.quality, old, &PipPrefs::quality, current);
    putIfChanged(delta.qualityChosen, old, &PipPrefs::qualityChosen, current);
    putIfChanged(delta.audioOnly, old, &PipPrefs::audioOnly, current);

    if (current.resumeVideoId && current.resumeSeconds) {
        // The video id and seconds are compared together. The same seconds on a different video,
        // or no old seconds, sends both again with a fresh stamp.
        const bool same = old && old->resumeVideoId == current.resumeVideoId && old->resumeSeconds &&
                          *old->resumeSeconds == *current.resumeSeconds;
        if (!same) {
            delta.resumeVideoId = current.resumeVideoId;
            delta.resumeSeconds = current.resumeSeconds;
            delta.resumeUpdatedAt = current.resumeUpdatedAt.value_or(now);
        }
    }
    return delta;
}

PipPrefs PipPrefsDelta::applied(const std::optional<PipPrefs>& base) const {
    // With no base, the delta's own volume and pinned seed the record; a volume of 250 is clamped
    // to 100 by the constructor.
    PipPrefs merged = base.value_or(PipPrefs(volume.value_or(PipPrefs::maxVolume), pinned.value_or(false)));
    if (volume) merged.volume = PipPrefs::clampedVolume(*volume);
    if (pinned) merged.pinned = *pinned;
    take(merged.frame, frame);
    take(merged.chatOpen, chatOpen);
    if (chatWidth) merged.chatWidth = PipPrefs::clampedChatWidth(*chatWidth);
    if (playbackRate) merged.playbackRate = PipPlayback::clampRate(*playbackRate);
    // A word off the ladder is no quality: the base's stays.
    if (PipPrefs::knownQuality(quality)) merged.quality = quality;
    take(merged.qualityChosen, qualityChosen);
    take(merged.audioOnly, audioOnly);
    take(merged.resumeVideoId, resumeVideoId);
    if (resumeSeconds) merged.resumeSeconds = PipPrefs::clampedResumeSeconds(*resumeSeconds);
    take(merged.resumeUpdatedAt, resumeUpdatedAt);
    return merged;
}

}  // namespace telvane
