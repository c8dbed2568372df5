#include "TelvaneCore/Support/LogBudget.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace {

// A line is read no further than this many bytes a character: a page's
// 50 MB message costs no more to cut than a short one.
constexpr std::size_t bytesReadPerChar = 8;

}  // namespace

LogBudget::LogBudget(Limits limits) : limits_(limits), tokens_(limits.burst) {}

std::vector<std::string> LogBudget::offer(std::string_view line, Date now) {
    if (refilledAt_) {
        const double elapsed = std::max(0.0, now - *refilledAt_);
        tokens_ = std::min<double>(limits_.burst, tokens_ + elapsed * limits_.perSecond);
    }
    refilledAt_ = now;
    if (tokens_ < 1) {
        ++dropped_;
        return {};
    }
    tokens_ -= 1;
    std::vector<std::string> lines;
    if (auto said = droppedLine()) lines.push_back(std::move(*said));
    lines.push_back(text::displayLine(text::prefixUTF8(line, limits_.maxChars * bytesReadPerChar), limits_.maxChars));
    return lines;
}

std::optional<std::string> LogBudget::droppedLine() {
    if (dropped_ == 0) return std::nullopt;
    const std::int64_t dropped = std::exchange(dropped_, 0);
    return fmt::format("\u2026 {} {} dropped", text::groupedDigits(dropped), dropped == 1 ? "line" : "lines");
}

}  // namespace telvane
