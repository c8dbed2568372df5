#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "TelvaneCore/Support/Date.h"

namespace telvane {

// One window's answer to media errors of the page's video: a few reloads at
// falling quality within ten minutes, then giving up.
struct PlaybackRecovery {
    static constexpr int maxAttempts = 3;
    static constexpr double window = 600;  // seconds
    static constexpr std::array<double, 3> delays{2, 8, 30};
    static constexpr std::string_view ceiling = "hd720";
    static constexpr std::string_view floor = "small";

    struct Step {
        int attempt = 0;
        double delay = 0;
        std::string quality;
        bool operator==(const Step&) const = default;
    };
    struct GiveUp {
        bool operator==(const GiveUp&) const = default;
    };
    using Decision = std::variant<Step, GiveUp>;  // reload at the step, or give up

    std::vector<Date> failures;  // oldest first

    // Records a media error at `now` and says what to do about it.
    Decision record(Date now);
    void reset() { failures.clear(); }

    int attempts() const { return static_cast<int>(failures.size()); }
    [[nodiscard]] std::optional<std::string> qualityCeiling() const;

    // "hd720" for attempts up to 1, one rung lower per attempt, never below "small".
    static std::string quality(int forAttempt);

    bool operator==(const PlaybackRecovery&) const = default;
};

}  // namespace telvane
