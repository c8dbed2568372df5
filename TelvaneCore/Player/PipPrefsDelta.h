#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "TelvaneCore/Player/PipPrefs.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// What changed in one window since its last report. An absent field means
// unchanged: a delta never removes a remembered value. Never stored.
struct PipPrefsDelta {
    std::optional<std::int64_t> volume;
    std::optional<bool> pinned;
    std::optional<PipRect> frame;
    std::optional<bool> chatOpen;
    std::optional<double> chatWidth;
    std::optional<double> playbackRate;
    std::optional<std::string> quality;
    std::optional<bool> qualityChosen;
    std::optional<bool> audioOnly;
    std::optional<std::string> resumeVideoId;
    std::optional<double> resumeSeconds;
    std::optional<Date> resumeUpdatedAt;

    bool isEmpty() const;

    // The fields of `now` that differ from `old`. The resume position moves as
    // one unit and is stamped `now` unless the record carries its own stamp.
    static PipPrefsDelta between(const std::optional<PipPrefs>& old, const PipPrefs& current, Date now);

    // The delta merged onto `base`, or onto volume 100 and unpinned.
    PipPrefs applied(const std::optional<PipPrefs>& base) const;

    bool operator==(const PipPrefsDelta&) const = default;
};

}  // namespace telvane
