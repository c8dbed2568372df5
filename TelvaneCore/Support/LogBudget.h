#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Support/Date.h"

namespace telvane {

// What one source (a page, the web channel) may write to the log: each line
// cut to one short line, a burst of lines and then a few a second, and for
// the lines dropped past that one line that counts them. Whatever the source
// does, its share of the log stays small.
class LogBudget {
public:
    struct Limits {
        std::size_t maxChars = 300;  // user-perceived characters a line
        int burst = 20;
        double perSecond = 1;
        bool operator==(const Limits&) const = default;
    };

    explicit LogBudget(Limits limits);
    LogBudget() : LogBudget(Limits{}) {}

    // The lines to write for `line` offered at `now`, in order: when it is let
    // through after lines were dropped, the count of those first; then the
    // line itself, on one line and cut. Nothing when it is past the rate.
    [[nodiscard]] std::vector<std::string> offer(std::string_view line, Date now);
    // The count of the lines dropped since the last line written, as a line
    // of its own; nothing when none was dropped.
    [[nodiscard]] std::optional<std::string> droppedLine();
    // Lines the source dropped before offering them (a flood cut where it
    // came from), counted with the budget's own.
    void countDropped(std::int64_t lines) { dropped_ += lines; }

    const Limits& limits() const { return limits_; }
    std::int64_t droppedSinceWritten() const { return dropped_; }

private:
    Limits limits_;
    double tokens_;
    std::optional<Date> refilledAt_;
    std::int64_t dropped_ = 0;
};

}  // namespace telvane
