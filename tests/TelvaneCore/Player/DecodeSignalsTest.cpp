/*
 * Tests DecodeSignals and DecodeSignalFiles. DecodeSignals combines hardware-decode, power-profile
 * and battery readings into simple flags. DecodeSignalFiles reads thermal and power-supply state
 * from a sysfs-style tree under a given root. zone and supply write that tree into a TempDir, each
 * value ending in a newline, so each case controls which files exist.
 */
#include <gtest/gtest.h>

#include <map>

#include "TelvaneCore/Player/DecodeSignals.h"
#include "TestSupport.h"

using namespace telvane;
using test::TempDir;
using test::writeFile;

namespace {

struct Trip {
    std::string type;
    std::string temp;
};

// Temperatures are in thousandths of a degree, so "85000" is 85 °C; trip point i writes its own
// type and temp files.
void zone(const TempDir& root, int n, const std::string& temp, const std::vector<Trip>& trips = {}) {
    const auto dir = root.path() / "sys/class/thermal" / ("thermal_zone" + std::to_string(n));
    writeFile(dir / "temp", temp + "\n");
    for (std::size_t i = 0; i < trips.size(); ++i) {
        writeFile(dir / ("trip_point_" + std::to_string(i) + "_type"), trips[i].type + "\n");
        writeFile(dir / ("trip_point_" + std::to_string(i) + "_temp"), trips[i].temp + "\n");
    }
}

void supply(const TempDir& root, const std::string& name, const std::map<std::string, std::string>& files) {
    for (const auto& [file, value] : files)
        writeFile(root.path() / "sys/class/power_supply" / name / file, value + "\n");
}

}  // namespace

TEST(DecodeSignals, DefaultsWhenEverySourceIsMissing) {
    const DecodeSignals none;
    EXPECT_FALSE(none.av1HW());
    EXPECT_FALSE(none.vp9HW());
    EXPECT_FALSE(none.onBattery());
    EXPECT_FALSE(none.lowPower());
    EXPECT_EQ(none.thermalState(), ThermalState::nominal);

    DecodeSignals some;
    some.vaapi = DecodeSignals::HardwareDecode{.av1 = false, .vp9 = true};
    some.powerProfile = "power-saver";
    some.powerSupplyOnBattery = true;
    EXPECT_TRUE(some.vp9HW());
    EXPECT_FALSE(some.av1HW());
    EXPECT_TRUE(some.lowPower());
    EXPECT_TRUE(some.onBattery());
    some.upowerOnBattery = false;  // UPower, when present, is believed first
    EXPECT_FALSE(some.onBattery());
    some.powerProfile = "balanced";
    EXPECT_FALSE(some.lowPower());
    // Only the exact lower-case "power-saver" profile counts as low power.
    some.powerProfile = "Power-Saver";
    EXPECT_FALSE(some.lowPower());
}

TEST(DecodeSignals, ThermalZones) {
    struct Case {
        const char* name;
        std::string temp;
        std::vector<Trip> trips;
        std::optional<ThermalState> expected;
    };
    const std::vector<Trip> laptop = {{"passive", "95000"}, {"critical", "105000"}};
    // Traced with passive at 95 °C and critical at 105 °C: 60 is nominal, 85 fair, 95 serious and
    // 100 critical. Without usable trips, including one at 0, fixed bounds of 80, 90 and 100 °C
    // give fair, serious and critical. A hot trip that is reached counts as critical, and an
    // unreadable temp gives nothing.
    const std::vector<Case> cases = {
        {"cool with trips", "60000", laptop, ThermalState::nominal},
        {"10 degrees under passive", "85000", laptop, ThermalState::fair},
        {"at passive", "95000", laptop, ThermalState::serious},
        {"5 degrees under critical", "100000", laptop, ThermalState::critical},
        {"hot trip", "70000", {{"hot", "70000"}}, ThermalState::critical},
        {"no trips: 79.9", "79999", {}, ThermalState::nominal},
        {"no trips: 80", "80000", {}, ThermalState::fair},
        {"no trips: 90", "90000", {}, ThermalState::serious},
        {"no trips: 100", "100000", {}, ThermalState::critical},
        {"trips at 0 are ignored", "85000", {{"passive", "0"}}, ThermalState::fair},
        {"a temperature that is not a number", "hot", {}, std::nullopt},
        {"below freezing", "-5000", {}, ThermalState::nominal},
    };
    for (const auto& c : cases) {
        TempDir root;
        zone(root, 0, c.temp, c.trips);
        EXPECT_EQ(DecodeSignalFiles::thermalState(root.path()), c.expected) << c.name;
    }
}

TEST(DecodeSignals, HottestZoneWinsAndOtherEntriesAreSkipped) {
    TempDir root;
    // With no thermal zones at all, the answer is empty rather than nominal.
    EXPECT_EQ(DecodeSignalFiles::thermalState(root.path()), std::nullopt);
    zone(root, 0, "40000");
    zone(root, 1, "92000");
    // The hottest zone, 92 °C, lands between 90 and 100 and gives serious; the cooling_device0
    // directory under the thermal class is not read as a zone.
    writeFile(root.path() / "sys/class/thermal/cooling_device0/cur_state", "3\n");
    EXPECT_EQ(DecodeSignalFiles::thermalState(root.path()), ThermalState::serious);
}

TEST(DecodeSignals, PowerSupplies) {
    struct Case {
        const char* name;
        std::map<std::string, std::map<std::string, std::string>> supplies;
        std::optional<bool> expected;
    };
    // Online mains means not on battery, even beside a discharging battery; offline mains or a
    // lone discharging battery means on battery. A charging battery, a battery with device scope
    // and an unreadable online value leave the answer open.
    const std::vector<Case> cases = {
        {"a desktop without supplies", {}, std::nullopt},
        {"mains online",
         {{"AC", {{"type", "Mains"}, {"online", "1"}}}, {"BAT0", {{"type", "Battery"}, {"status", "Discharging"}}}},
         false},
        {"mains offline", {{"AC", {{"type", "Mains"}, {"online", "0"}}}}, true},
        {"battery discharging, no mains entry", {{"BAT0", {{"type", "Battery"}, {"status", "Discharging"}}}}, true},
        {"battery charging", {{"BAT0", {{"type", "Battery"}, {"status", "Charging"}}}}, std::nullopt},
        {"a mouse's battery is not the machine's",
         {{"hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}, {"status", "Discharging"}}}},
         std::nullopt},
        {"unreadable online value", {{"AC", {{"type", "Mains"}, {"online", "x"}}}}, std::nullopt},
    };
    for (const auto& c : cases) {
        TempDir root;
        for (const auto& [name, files] : c.supplies) supply(root, name, files);
        EXPECT_EQ(DecodeSignalFiles::onBattery(root.path()), c.expected) << c.name;
    }
}
