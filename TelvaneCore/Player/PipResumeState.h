#pragma once

#include <optional>

#include "TelvaneCore/Player/PipResume.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// One window's resume seek: the target, how long reports are judged against
// it, and the re-seeks still allowed.
struct PipResumeState {
    std::optional<double> pendingSeconds;
    int reassertsLeft = PipResume::reassertBudget;
    std::optional<Date> armedUntil;
    int seeks = 0;
    bool landed = false;

    void reset() { *this = PipResumeState{}; }
    bool isArmed(Date now) const { return armedUntil && now < *armedUntil; }
    // The first arming after a reset stands, even once it has run out.
    void armIfNeeded(Date now);
    void extendArming(Date now) { armedUntil = now + PipResume::armedWindow; }
    [[nodiscard]] std::optional<double> armedTarget(Date now) const;
    // No floor: callers test `reassertsLeft` first.
    void spendReassert();

    bool operator==(const PipResumeState&) const = default;
};

}  // namespace telvane
