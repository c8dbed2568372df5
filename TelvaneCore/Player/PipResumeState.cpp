/*
 * Arms the resume window once and spends re-asserts for PipResumeState.
 */
#include "TelvaneCore/Player/PipResumeState.h"

namespace telvane {

void PipResumeState::armIfNeeded(Date now) {
    if (!armedUntil) armedUntil = now + PipResume::armedWindow;
}

std::optional<double> PipResumeState::armedTarget(Date now) const {
    return isArmed(now) ? pendingSeconds : std::nullopt;
}

void PipResumeState::spendReassert() {
    // A re-assert is also a seek, so seeks grows together with it.
    --reassertsLeft;
    ++seeks;
}

}  // namespace telvane
