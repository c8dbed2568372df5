/*
 * Computes a window's quality ceiling as the lowest-ranked of several candidate caps (pick or
 * window size, heat, power, battery, shared windows, dropped frames, recovery), and decides which
 * reasons may change a playing page and why a hidden window may drop.
 */
#include "TelvaneCore/Player/PipDecode.h"

#include <cmath>
#include <vector>

#include "TelvaneCore/Player/PipPlayback.h"

namespace telvane::PipDecode {

namespace {

// Off-ladder levels rank above every rung, so they never win the lowest-rank choice.
constexpr int offLadderRank = static_cast<int>(PipPlayback::qualityLadder.size());

std::string_view thermalCeiling(ThermalState thermal) {
    switch (thermal) {
        case ThermalState::nominal: return {};
        case ThermalState::fair: return "hd1080";
        case ThermalState::serious: return "hd720";
        case ThermalState::critical: break;
    }
    // Any raw value not listed falls through to here as well.
    return "medium";  // critical, and any state above it
}

}  // namespace

int rank(std::string_view level) { return PipPlayback::rank(level).value_or(offLadderRank); }

Verdict ceiling(const Inputs& inputs, int droppedRungs) {
    if (inputs.audioOnly) return {std::string(PipPlayback::audioOnlyQuality), Reason::audioOnly};

    const std::string windowLevel = PipPlayback::cappedQuality(PipPlayback::topQuality, inputs.windowPixelSpan);
    std::vector<Verdict> candidates;

    // An explicit pick beats the remembered level, and an off-ladder pick is ignored.
    const auto& pick = inputs.userPick ? inputs.userPick : inputs.remembered;
    const bool pickCounts = pick && PipPlayback::rank(*pick).has_value();
    if (pickCounts) candidates.push_back({*pick, Reason::pick});
    // A fresh pick that counts replaces the window cap, so the list always holds at least one
    // candidate.
    if (!(inputs.pickIsFresh && pickCounts)) candidates.push_back({windowLevel, Reason::window});

    // Raw values at or below zero add nothing.
    if (inputs.thermal != ThermalState::nominal && static_cast<int>(inputs.thermal) > 0)
        candidates.push_back({std::string(thermalCeiling(inputs.thermal)), Reason::thermal});
    if (inputs.lowPower) candidates.push_back({std::string(lowPowerCeiling), Reason::lowPower});
    if (inputs.onBattery) candidates.push_back({std::string(batteryCeiling), Reason::battery});

    if (inputs.openWindows >= 2 && std::isfinite(inputs.windowPixelSpan)) {
        // The width of a 16:9 frame holding this window's share of the budget: two windows give
        // sqrt(2073600 / 2 × 16 / 9), about 1358 pixels.
        const double fairWidth = std::sqrt(sharedPixelBudget / inputs.openWindows * 16.0 / 9.0);
        if (inputs.windowPixelSpan > fairWidth) {
            std::string level(PipPlayback::qualityLadder.front().level);
            // Keeps the last rung in ladder order whose width fits, or the first rung when none
            // does.
            for (const auto& rung : PipPlayback::qualityLadder) {
                if (rung.width <= fairWidth) level = rung.level;
            }
            candidates.push_back({level, Reason::shared});
        }
    }

    if (droppedRungs > 0) {
        const int windowRank = rank(windowLevel);
        const int floorRank = rank(droppedFloor);
        // Steps down from the window's rank by the rung count, never below zero or the floor's
        // rank: window at rank 5, two rungs, floor at rank 1 gives max(3, 1) = 3.
        const int droppedRank = std::max(windowRank - std::min(droppedRungs, windowRank), floorRank);
        if (droppedRank < windowRank) candidates.push_back({PipPlayback::levelAt(droppedRank), Reason::dropped});
    }

    if (inputs.recoveryCeiling) {
        // An off-ladder recovery level overrides every other candidate.
        if (!PipPlayback::rank(*inputs.recoveryCeiling)) return {*inputs.recoveryCeiling, Reason::recovery};
        candidates.push_back({*inputs.recoveryCeiling, Reason::recovery});
    }

    const Verdict* best = &candidates.front();
    for (const auto& c : candidates) {
        const int r = rank(c.level);
        const int bestRank = rank(best->level);
        // Lowest rank wins; a tie goes to the reason declared first.
        if (r < bestRank || (r == bestRank && c.reason < best->reason)) best = &c;
    }
    return *best;
}

bool allowsMidPlayPush(Reason reason, ThermalState thermal, Steering steering) {
    if (steering == Steering::full) return true;
    switch (reason) {
        case Reason::audioOnly:
        case Reason::recovery:
        case Reason::pick: return true;
        case Reason::buried:
        case Reason::dropped:
        case Reason::thermal:
        case Reason::lowPower:
        case Reason::shared:
        case Reason::battery:
        case Reason::window: break;
    }
    // Under the restricted steering the other reasons push only at critical heat.
    return thermal == ThermalState::critical;
}

std::optional<std::string> buriedDropReason(const Inputs& inputs) {
    std::string out;
    if (inputs.lowPower) out = "low power mode";
    const int raw = static_cast<int>(inputs.thermal);
    if (raw >= static_cast<int>(ThermalState::serious)) {
        if (!out.empty()) out += ", ";
        const std::string_view name = textOf(inputs.thermal);
        out += "thermal ";
        // A raw value with no name is written as its number.
        out += name.empty() ? "unknown(" + std::to_string(raw) + ")" : std::string(name);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

}  // namespace telvane::PipDecode
