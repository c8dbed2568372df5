#pragma once

#include <optional>
#include <string>

#include "TelvaneCore/Player/PipDecode.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane::PipDecode {

// One window's ceiling over time: lowered at once, raised only after the
// better conditions have lasted.
struct Governor {
    static constexpr double upDwell = 45;
    static constexpr double upCooldown = 45;
    static constexpr int maxDroppedRung = 9;

    std::optional<std::string> applied;
    std::optional<Reason> appliedReason;
    std::optional<Date> lastChange;
    std::optional<std::string> pendingUpLevel;
    std::optional<Date> pendingUpSince;
    int droppedRung = 0;
    std::optional<Date> lastDroppedStep;
    std::optional<double> lastSpan;

    // The verdict to push to the page, or nothing when the applied level stays.
    [[nodiscard]] std::optional<Verdict> accept(const Inputs& inputs, Date now);

    const std::optional<std::string>& currentLevel() const { return applied; }
    const std::optional<Reason>& currentReason() const { return appliedReason; }

    bool operator==(const Governor&) const = default;

private:
    void takeDroppedReport(const Inputs& inputs, Date now);
    Verdict apply(Verdict verdict, Date now);
};

}  // namespace telvane::PipDecode
