#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/Json.h"

namespace telvane {

// Which videos of one channel the user marked seen: ids ticked one by one,
// and a mark that stands for its video and everything published no later.
// Operations return a new record.
struct SeenRecord {
    static constexpr std::size_t idCap = 15;

    std::vector<std::string> ids;  // oldest first
    std::optional<std::string> mark;
    std::map<std::string, Date> seenAt;  // keys: ids or the mark

    bool isSeen(const std::optional<std::string>& videoId, std::optional<Date> publishedAt,
                const std::vector<LiveSnapshot>& feed) const;
    bool isSeen(const LiveSnapshot& snapshot, const std::vector<LiveSnapshot>& feed) const;

    SeenRecord adding(std::string_view videoId, Date at) const;
    SeenRecord movingMark(std::string_view videoId, Date at) const;
    // Dates every listed id and the mark that carries no date yet.
    SeenRecord datingUnknownTicks(Date at) const;

    // A bare string reads as a mark. "seenAt" is forgiving: anything
    // unreadable under it gives an empty map rather than losing the record.
    [[nodiscard]] static Decoded<SeenRecord> fromJSON(const Json& j, DateForm form);
    Json toJSON(DateForm form) const;

    bool operator==(const SeenRecord&) const = default;
};

}  // namespace telvane
