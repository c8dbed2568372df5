#pragma once

#include <optional>
#include <string>

#include "TelvaneCore/Player/PipPrefs.h"

namespace telvane {

// What a new player window starts from: its channel's remembered
// preferences, or the defaults without them.
struct PipSessionSeed {
    static constexpr int defaultVolume = 80;

    int volume = defaultVolume;
    bool pinned = false;
    bool chatOpen = false;   // only a remembered true
    bool audioOnly = false;  // only a remembered true
    bool showsStats = false;
    double chatWidth = PipPrefs::defaultChatWidth;  // 300...720; not finite gives the default
    std::optional<double> playbackRate;
    std::optional<std::string> quality;
    std::optional<bool> qualityChosen;
    std::optional<std::string> resumeVideoId;
    std::optional<double> resumeSeconds;
    // The decode state's user pick: the remembered quality only when the user chose it; not fresh.
    std::optional<std::string> userPick;

    static PipSessionSeed from(const std::optional<PipPrefs>& remembered, bool showsStats);

    bool operator==(const PipSessionSeed&) const = default;
};

}  // namespace telvane
