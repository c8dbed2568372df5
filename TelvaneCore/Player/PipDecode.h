#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// How hot the machine runs, in the platform's four steps; other raw values
// can arrive from a newer source and are kept as they are.
enum class ThermalState : int { nominal = 0, fair = 1, serious = 2, critical = 3 };

template <>
struct EnumText<ThermalState> {
    static constexpr std::array<std::pair<ThermalState, std::string_view>, 4> names{{
        {ThermalState::nominal, "nominal"},
        {ThermalState::fair, "fair"},
        {ThermalState::serious, "serious"},
        {ThermalState::critical, "critical"},
    }};
};

// The quality ceiling of one player window: the highest level its page may
// ask for, and why.
namespace PipDecode {

inline constexpr double sharedPixelBudget = 2073600;  // 1920 × 1080
inline constexpr double droppedBackoffRatio = 0.05;
inline constexpr double droppedRecoverRatio = 0.01;
inline constexpr int droppedMinimumFrames = 60;
inline constexpr double droppedStepCooldown = 20;
inline constexpr std::string_view droppedFloor = "small";
inline constexpr std::string_view lowPowerCeiling = "hd720";
inline constexpr std::string_view batteryCeiling = "hd1080";
inline constexpr double qualityDebounceSeconds = 0.5;
inline constexpr double occlusionDropDelay = 2;
inline constexpr double restoreRelaxDelay = 5;
inline constexpr double restorePinDelay = 10;
inline constexpr std::int64_t noPlayableFormatCode = 4;

// Declaration order is the tie-break order of the ceiling.
enum class Reason { audioOnly, buried, recovery, dropped, thermal, lowPower, shared, battery, window, pick };

enum class Steering { full, openAndUserOnly };

inline constexpr Steering steering = Steering::openAndUserOnly;

struct DroppedWindow {
    double ratio = 0;
    std::int64_t frames = 0;
    bool operator==(const DroppedWindow&) const = default;
};

struct Inputs {
    double windowPixelSpan = 0;  // the window's longer side in device pixels
    int openWindows = 1;
    ThermalState thermal = ThermalState::nominal;
    bool lowPower = false;
    bool onBattery = false;
    std::optional<DroppedWindow> dropped;
    std::optional<std::string> recoveryCeiling;
    std::optional<std::string> userPick;
    std::optional<std::string> remembered;
    bool pickIsFresh = false;
    bool audioOnly = false;
    bool operator==(const Inputs&) const = default;
};

struct Verdict {
    std::string level;
    Reason reason = Reason::window;
    bool operator==(const Verdict&) const = default;
};

// A level's rank on the quality ladder; 9 (above every rung) off it.
int rank(std::string_view level);

Verdict ceiling(const Inputs& inputs, int droppedRungs);

// Whether a verdict may be pushed to a page that is already playing.
bool allowsMidPlayPush(Reason reason, ThermalState thermal, Steering steering);

// "low power mode", "thermal serious" or both; nothing when neither holds.
[[nodiscard]] std::optional<std::string> buriedDropReason(const Inputs& inputs);

}  // namespace PipDecode

template <>
struct EnumText<PipDecode::Reason> {
    using R = PipDecode::Reason;
    static constexpr std::array<std::pair<R, std::string_view>, 10> names{{
        {R::audioOnly, "audioOnly"},
        {R::buried, "buried"},
        {R::recovery, "recovery"},
        {R::dropped, "dropped"},
        {R::thermal, "thermal"},
        {R::lowPower, "lowPower"},
        {R::shared, "shared"},
        {R::battery, "battery"},
        {R::window, "window"},
        {R::pick, "pick"},
    }};
};

template <>
struct EnumText<PipDecode::Steering> {
    static constexpr std::array<std::pair<PipDecode::Steering, std::string_view>, 2> names{{
        {PipDecode::Steering::full, "full"},
        {PipDecode::Steering::openAndUserOnly, "openAndUserOnly"},
    }};
};

// What the statistics overlay shows of the last push.
struct PipDecodeNote {
    std::string level;
    PipDecode::Reason reason = PipDecode::Reason::window;
    bool forcedH264 = false;
    bool applied = false;  // false: steering held the level back
    bool operator==(const PipDecodeNote&) const = default;
};

}  // namespace telvane
