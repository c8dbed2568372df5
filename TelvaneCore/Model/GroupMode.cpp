/*
 * Maps each group mode to its display title, explanation text and the feature switches other code
 * checks.
 */
#include "TelvaneCore/Model/GroupMode.h"

namespace telvane::GroupModes {

std::string_view title(GroupMode mode) {
    switch (mode) {
        case GroupMode::liveStreams: return "Live streams";
        case GroupMode::dailyUploads: return "Daily uploads";
        case GroupMode::shows: return "Episodes";
        case GroupMode::shorts: return "Shorts";
    }
    // Reached only for a value outside the enumerators; it falls back to the live-streams title.
    return "Live streams";
}

std::string_view explanation(GroupMode mode) {
    switch (mode) {
        case GroupMode::liveStreams: return "Watches for live and scheduled broadcasts.";
        case GroupMode::dailyUploads:
            return "Watches for each channel's newest video instead. No live checks; a fresh upload gets a NEW chip "
                   "you tick off.";
        case GroupMode::shows:
            return "Watches for each channel's newest video, however long ago it was posted. A new one you haven't "
                   "ticked off gets a NEW chip.";
        case GroupMode::shorts:
            return "Watches a channel's Shorts and plays the ones you haven't seen, one after another, in a tall "
                   "window.";
    }
    // A value outside the enumerators gets no explanation.
    return "";
}

// Every mode other than live streams follows uploads, including shows and shorts.
bool followsUploads(GroupMode mode) { return mode != GroupMode::liveStreams; }

bool usesShortsFeed(GroupMode mode) { return mode == GroupMode::shorts; }

// Only daily uploads expire after the freshness window; shows keep a new upload however old it is.
bool hasFreshnessWindow(GroupMode mode) { return mode == GroupMode::dailyUploads; }

PipAspect pipAspect(GroupMode mode) { return mode == GroupMode::shorts ? PipAspect::vertical : PipAspect::widescreen; }

}  // namespace telvane::GroupModes
