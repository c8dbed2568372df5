#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "TelvaneCore/Player/PipDecode.h"

namespace telvane {

// What the machine says about decoding, power and heat, gathered by the
// application from the sources it can reach. Every source may be missing;
// a missing one reads as the calm default (no hardware decoding, mains
// power, no power saving, nominal heat).
struct DecodeSignals {
    // The VA-API probe's answer: which codecs the GPU decodes.
    struct HardwareDecode {
        bool av1 = false;
        bool vp9 = false;
        bool operator==(const HardwareDecode&) const = default;
    };

    std::optional<HardwareDecode> vaapi;       // nothing: no probe, or no VA-API
    bool hardwareAnswered = false;             // the probe has answered; until then `vaapi` says nothing
    std::optional<bool> upowerOnBattery;       // UPower's OnBattery
    std::optional<std::string> powerProfile;   // power-profiles-daemon's ActiveProfile
    std::optional<ThermalState> thermal;       // from the thermal zones
    std::optional<bool> powerSupplyOnBattery;  // from the power supplies, when UPower is absent

    static constexpr std::string_view powerSaverProfile = "power-saver";

    bool av1HW() const { return vaapi && vaapi->av1; }
    bool vp9HW() const { return vaapi && vaapi->vp9; }
    bool onBattery() const { return upowerOnBattery.value_or(powerSupplyOnBattery.value_or(false)); }
    bool lowPower() const { return powerProfile == powerSaverProfile; }
    ThermalState thermalState() const { return thermal.value_or(ThermalState::nominal); }
    // "Hardware decode only" holds where a hardware decoder answers, and as
    // set while the probe has not: with none, refusing what the processor
    // decodes would leave nothing to play.
    bool hardwareOnlyHolds(bool setting) const { return setting && (!hardwareAnswered || vaapi.has_value()); }

    bool operator==(const DecodeSignals&) const = default;
};

// Readers of the kernel's files under a root folder ("/" in the application,
// a temporary folder in tests).
namespace DecodeSignalFiles {

// The hottest zone under <root>/sys/class/thermal against its own trip points
// (passive: serious; hot or critical: critical; within 10 °C below passive:
// fair). A zone without trip points is judged at 80, 90 and 100 °C. Nothing
// when no zone can be read.
[[nodiscard]] std::optional<ThermalState> thermalState(const std::filesystem::path& root);

// From <root>/sys/class/power_supply: false when a mains supply is online;
// true when a mains supply is known offline or a system battery discharges;
// nothing when neither is known (a desktop without such files).
[[nodiscard]] std::optional<bool> onBattery(const std::filesystem::path& root);

}  // namespace DecodeSignalFiles

}  // namespace telvane
