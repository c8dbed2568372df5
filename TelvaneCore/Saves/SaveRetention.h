#pragma once

#include <map>
#include <optional>
#include <string>

#include "TelvaneCore/Model/SeenRecord.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// When a watched save is due for the trash: days counted from the date the
// user marked the video seen, never from the file's own dates.
namespace SaveRetention {

inline constexpr long defaultDays = 7;
inline constexpr double undoSeconds = 6;
inline constexpr double sweepInterval = 3600;

// Days of 0 or less keep every save for ever.
bool expired(std::optional<Date> seenAt, Date now, long days);

// Every channel's seen dates in one map; a video that several channels
// date keeps the earliest date.
std::map<std::string, Date> seenDates(const std::map<std::string, SeenRecord>& records);

// The records with a date given to every seen video and mark that had none;
// none when no record needed one.
[[nodiscard]] std::optional<std::map<std::string, SeenRecord>> migratingSeenDates(
    const std::map<std::string, SeenRecord>& records, Date at);

}  // namespace SaveRetention

}  // namespace telvane
