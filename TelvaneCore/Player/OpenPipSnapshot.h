#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/Json.h"

namespace telvane {

// One open player window: its channel's handle and the video it shows.
struct OpenPipRecord {
    std::string handle;
    std::string videoId;
    // A window still waiting to reopen when a quit wrote it keeps the time of
    // the quit that first recorded it; none: the snapshot's time.
    std::optional<Date> recordedAt;

    [[nodiscard]] static Decoded<OpenPipRecord> fromJSON(const Json& j, DateForm form);
    Json toJSON(DateForm form) const;

    bool operator==(const OpenPipRecord&) const = default;
};

// The player windows open when the record was written.
struct OpenPipSnapshot {
    Date writtenAt;
    std::vector<OpenPipRecord> pips;

    // Both keys required; one bad record fails the whole snapshot.
    [[nodiscard]] static Decoded<OpenPipSnapshot> fromJSON(const Json& j, DateForm form);
    Json toJSON(DateForm form) const;

    bool operator==(const OpenPipSnapshot&) const = default;
};

}  // namespace telvane
