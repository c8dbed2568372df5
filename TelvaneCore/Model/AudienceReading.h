#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace telvane {

// What a player window shows of a video's audience.
struct AudienceReading {
    struct Viewers {
        enum class Kind { watching, notLive };
        Kind kind = Kind::notLive;
        std::int64_t count = 0;  // people watching now; 0 when not live

        static Viewers watching(std::int64_t n) { return {Kind::watching, n}; }
        static Viewers notLive() { return {Kind::notLive, 0}; }
        bool operator==(const Viewers&) const = default;
    };

    std::optional<Viewers> viewers;
    std::optional<std::string> subscribers;  // the site's own wording, e.g. "1.2M"
    std::optional<std::int64_t> likes;

    bool operator==(const AudienceReading&) const = default;
};

}  // namespace telvane
