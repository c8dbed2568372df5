/*
 * Reads Linux sysfs files under a given root to judge heat and battery power. Small helpers read
 * and trim a file, parse it as a number and list a folder in sorted order, and treat anything
 * unreadable as absent. zoneState rates one thermal zone against its trip points, thermalState
 * keeps the worst zone, and onBattery combines mains and system-battery supplies.
 */
#include "TelvaneCore/Player/DecodeSignals.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "TelvaneCore/Support/FileIO.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane::DecodeSignalFiles {

namespace fs = std::filesystem;

namespace {

// Sysfs values end with a newline, which trimming removes.
std::optional<std::string> readLine(const fs::path& file) {
    auto bytes = readFileBytes(file);
    if (!bytes) return std::nullopt;
    return text::trimmed(*bytes);
}

std::optional<std::int64_t> readNumber(const fs::path& file) {
    const auto line = readLine(file);
    if (!line) return std::nullopt;
    return text::wholeNumber(*line);
}

// The entries of a class folder; none when it cannot be listed.
std::vector<fs::path> entries(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    // An error opening or advancing the folder ends the listing, keeping what was gathered so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) out.push_back(it->path());
    // Sorting gives a stable visiting order.
    std::ranges::sort(out);
    return out;
}

// Kernel temperatures are in millidegrees Celsius.
constexpr std::int64_t degrees = 1000;

std::optional<ThermalState> zoneState(const fs::path& zone) {
    const auto temp = readNumber(zone / "temp");
    if (!temp) return std::nullopt;
    std::optional<std::int64_t> passive, hot, critical;
    // Keeps the lowest positive trip temperature of each type; zero or negative values are
    // ignored.
    const auto lowest = [](std::optional<std::int64_t>& slot, std::int64_t value) {
        if (value > 0 && (!slot || value < *slot)) slot = value;
    };
    // Trips are read from index 0 and the scan stops at the first missing type file, with at most
    // 64 trips; a trip whose temperature cannot be read is skipped.
    for (int i = 0; i < 64; ++i) {
        const auto type = readLine(zone / ("trip_point_" + std::to_string(i) + "_type"));
        if (!type) break;
        const auto at = readNumber(zone / ("trip_point_" + std::to_string(i) + "_temp"));
        if (!at) continue;
        if (*type == "passive") lowest(passive, *at);
        if (*type == "hot") lowest(hot, *at);
        if (*type == "critical") lowest(critical, *at);
    }
    // Example: a passive trip at 85000 makes serious start at 85000 and fair at 75000; without one
    // they start at 90000 and 80000.
    const std::int64_t seriousAt = passive.value_or(90 * degrees);
    const std::int64_t fairAt = passive ? *passive - 10 * degrees : 80 * degrees;
    // A hot trip takes priority; otherwise a critical trip at 105000 gives 100000, and with
    // neither the threshold is 100000.
    const std::int64_t criticalAt = hot ? *hot : critical ? *critical - 5 * degrees : 100 * degrees;
    // Checked from the highest level down, so the first threshold reached decides the state.
    if (*temp >= criticalAt) return ThermalState::critical;
    if (*temp >= seriousAt) return ThermalState::serious;
    if (*temp >= fairAt) return ThermalState::fair;
    return ThermalState::nominal;
}

}  // namespace

// Only "thermal_zone" entries count, and the enumeration's order serves as severity; zones without
// a readable temperature are skipped.
std::optional<ThermalState> thermalState(const fs::path& root) {
    std::optional<ThermalState> worst;
    for (const auto& zone : entries(root / "sys/class/thermal")) {
        if (!zone.filename().string().starts_with("thermal_zone")) continue;
        const auto state = zoneState(zone);
        if (state && (!worst || *state > *worst)) worst = state;
    }
    return worst;
}

std::optional<bool> onBattery(const fs::path& root) {
    bool mainsKnown = false;
    bool discharging = false;
    for (const auto& supply : entries(root / "sys/class/power_supply")) {
        const auto type = readLine(supply / "type");
        if (!type) continue;
        if (*type == "Mains") {
            const auto online = readNumber(supply / "online");
            if (!online) continue;
            // One online mains supply ends the scan with false, whatever any battery says.
            if (*online == 1) return false;
            // A mains supply with a readable online value other than 1 counts as known offline.
            mainsKnown = true;
        } else if (*type == "Battery") {
            // Only a system battery: a mouse's battery says "Device" in scope.
            const auto scope = readLine(supply / "scope");
            // A battery whose scope cannot be read counts as a system battery.
            if (scope && *scope == "Device") continue;
            const auto status = readLine(supply / "status");
            if (status && *status == "Discharging") discharging = true;
        }
    }
    if (discharging) return true;
    if (mainsKnown) return true;  // mains present but offline
    return std::nullopt;
}

}  // namespace telvane::DecodeSignalFiles
