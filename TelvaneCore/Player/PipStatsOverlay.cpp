/*
 * Keeps the decode note, limit note and process usage for one window, and calls onChange only when
 * a change would alter the panel text. statsHelp merges these with the smoother's latest reading
 * through PipStatsFormat::lines and joins the lines with newlines.
 */
#include "TelvaneCore/Player/PipStatsOverlay.h"

#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "TelvaneCore/Player/PipStatsFormat.h"

namespace telvane {

void PipStatsOverlay::changed() const {
    // onChange may be unset, in which case changes are stored silently.
    if (onChange) onChange();
}

void PipStatsOverlay::setDecodeNote(std::optional<std::string> note) {
    // The comparison is made before the move, because the moved-from note can no longer be
    // compared.
    const bool differs = note != decodeNote_;
    decodeNote_ = std::move(note);
    if (differs) changed();
}

void PipStatsOverlay::setLimitNote(std::optional<PipDecodeNote> note) {
    const bool differs = note != limitNote_;
    limitNote_ = std::move(note);
    if (differs) changed();
}

void PipStatsOverlay::setUsage(std::optional<PipProcessUsage> usage) {
    // An identical sample returns early, without formatting rows at all.
    if (usage == usage_) return;
    // Comparing formatted rows means, for example, CPU going from 12.2 to 12.4 stays "12%" and
    // raises no change, yet the new value is still stored.
    const bool differs = PipStatsFormat::usageRows(usage) != PipStatsFormat::usageRows(usage_);
    usage_ = usage;
    if (differs) changed();
}

void PipStatsOverlay::receiveUsage(const PipProcessUsage& usage) {
    // An empty sample becomes none, which removes the usage rows.
    setUsage(usage.isEmpty() ? std::nullopt : std::optional(usage));
}

std::optional<std::string> PipStatsOverlay::statsHelp(const std::optional<PipStatsSmoother::Reading>& reading) const {
    // With no reading, a default PipStats stands in, so only the note and usage rows can appear.
    const PipStats none;
    const auto lines =
        PipStatsFormat::lines(reading ? reading->stats : none, reading ? reading->droppedWindowPercent : std::nullopt,
                              decodeNote_, limitNote_, usage_);
    // None when no row survives, rather than an empty string.
    if (lines.empty()) return std::nullopt;
    return fmt::format("{}", fmt::join(lines, "\n"));
}

}  // namespace telvane
