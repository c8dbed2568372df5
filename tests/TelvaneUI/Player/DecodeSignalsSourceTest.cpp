/*
 * Tests DecodeSignalsSource, which gathers kernel thermal and power-supply files, UPower's and the
 * power profile daemon's bus properties, and a one-time hardware decode probe into a DecodeSignals
 * value, emitting changed when that value differs. Kernel files live under a temporary root, and
 * the bus test runs against a private session bus with the fake services. Listened records every
 * value the source emits, in order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../Alerts/PrivateSessionBus.h"
#include "FakePowerServices.h"
#include "PlayerRig.h"
#include "TelvaneUI/Player/DecodeSignalsSource.h"

namespace telvane::test {

namespace {

// Writes the first thermal zone's reading in millidegrees, with the trailing newline the kernel
// file has, under the test's root.
void thermalZone(const TempDir& root, const std::string& milliDegrees) {
    writeFile(root.path() / "sys/class/thermal/thermal_zone0/temp", milliDegrees + "\n");
}

// The source with what it told its listeners.
struct Listened {
    std::unique_ptr<DecodeSignalsSource> source;
    std::vector<DecodeSignals> told;

    // Connects before any event loop turn, so the first emission, when the hardware answers from
    // its thread, is recorded too.
    explicit Listened(DecodeSignalsSource::Sources sources)
        : source(std::make_unique<DecodeSignalsSource>(std::move(sources))) {
        QObject::connect(source.get(), &DecodeSignalsSource::changed,
                         [this](const DecodeSignals& now) { told.push_back(now); });
    }
};

}  // namespace

// 40000 millidegrees is 40 °C, read as nominal. 95000 is 95 °C, read as serious. AC online "0"
// means on battery. A refresh that finds the same values emits nothing, and the probe is never
// called again.
TEST(DecodeSignalsSource, KernelFilesAreReadAgainAndOnlyChangesAreTold) {
    TempDir root;
    thermalZone(root, "40000");
    writeFile(root.path() / "sys/class/power_supply/AC/type", "Mains\n");
    writeFile(root.path() / "sys/class/power_supply/AC/online", "1\n");
    int probes = 0;
    Listened l({root.path(), std::nullopt, [&] {
                    ++probes;
                    return HardwareDecodeSupport::Answer();
                }});
    EXPECT_EQ(l.source->current().thermalState(), ThermalState::nominal);
    EXPECT_EQ(l.source->current().powerSupplyOnBattery, false);
    // The hardware answers later, from its own thread.
    ASSERT_TRUE(waitUntil([&] { return l.source->current().hardwareAnswered; }));
    EXPECT_EQ(probes, 1);
    EXPECT_FALSE(l.source->current().vaapi);
    // Exactly one emission: the hardware's answer arriving.
    ASSERT_EQ(l.told.size(), 1U);
    l.told.clear();

    l.source->refresh();
    EXPECT_TRUE(l.told.empty()) << "nothing changed";

    thermalZone(root, "95000");
    writeFile(root.path() / "sys/class/power_supply/AC/online", "0\n");
    l.source->refresh();
    ASSERT_EQ(l.told.size(), 1U);
    EXPECT_EQ(l.told[0].thermalState(), ThermalState::serious);
    EXPECT_TRUE(l.told[0].onBattery());
    l.source->refresh();
    EXPECT_EQ(l.told.size(), 1U);
    EXPECT_EQ(probes, 1) << "the hardware is asked once";
}

// An empty root, no bus and no probe function give the default value, which is neither low-power
// nor on battery.
TEST(DecodeSignalsSource, WithoutAnySourceEverythingIsCalm) {
    TempDir root;
    Listened l({root.path(), std::nullopt, {}});
    EXPECT_EQ(l.source->current(), DecodeSignals{});
    EXPECT_FALSE(l.source->current().lowPower());
    EXPECT_FALSE(l.source->current().onBattery());
}

// The two connections are separate peers on the private bus: one owns the fake services, the other
// is the source's client.
TEST(DecodeSignalsSource, FollowsUPowerAndThePowerProfileOnTheBus) {
    PrivateSessionBus bus;
    if (!bus.ready()) GTEST_SKIP() << bus.reason().toStdString();
    QDBusConnection services = bus.connect(QStringLiteral("power-services"));
    QDBusConnection client = bus.connect(QStringLiteral("power-client"));
    ASSERT_TRUE(services.isConnected());
    ASSERT_TRUE(client.isConnected());
    FakeUPower upower;
    FakePowerProfiles profiles;
    // Exporting all properties lets the client read OnBattery and ActiveProfile through the
    // standard properties interface.
    const auto exported = QDBusConnection::ExportAllProperties;
    ASSERT_TRUE(services.registerObject(QStringLiteral("/org/freedesktop/UPower"), &upower, exported));
    ASSERT_TRUE(services.registerObject(QStringLiteral("/net/hadess/PowerProfiles"), &profiles, exported));
    ASSERT_TRUE(services.registerService(QStringLiteral("org.freedesktop.UPower")));
    ASSERT_TRUE(services.registerService(QStringLiteral("net.hadess.PowerProfiles")));

    TempDir root;
    {
        Listened l({root.path(), client, {}});
        ASSERT_TRUE(waitUntil([&] { return l.source->current().powerProfile.has_value(); }, 5000));
        ASSERT_TRUE(waitUntil([&] { return l.source->current().upowerOnBattery.has_value(); }, 5000));
        EXPECT_EQ(l.source->current().powerProfile, "balanced");
        EXPECT_EQ(l.source->current().upowerOnBattery, false);

        l.told.clear();
        upower.setOnBattery(services, true);
        ASSERT_TRUE(waitUntil([&] { return !l.told.empty(); }, 5000));
        EXPECT_TRUE(l.told.back().onBattery());

        profiles.setActiveProfile(services, QStringLiteral("power-saver"));
        ASSERT_TRUE(waitUntil([&] { return l.source->current().lowPower(); }, 5000));
        EXPECT_EQ(l.told.size(), 2U) << "one word per change";

        // The service leaves: its word no longer holds.
        services.unregisterService(QStringLiteral("org.freedesktop.UPower"));
        ASSERT_TRUE(waitUntil([&] { return !l.source->current().upowerOnBattery.has_value(); }, 5000));
        EXPECT_FALSE(l.source->current().onBattery());
        // It comes back and is asked again.
        ASSERT_TRUE(services.registerService(QStringLiteral("org.freedesktop.UPower")));
        ASSERT_TRUE(waitUntil([&] { return l.source->current().upowerOnBattery == true; }, 5000));
    }
    // The source has already been destroyed with its scope, so nothing is listening when the
    // services are taken down.
    services.unregisterObject(QStringLiteral("/org/freedesktop/UPower"));
    services.unregisterObject(QStringLiteral("/net/hadess/PowerProfiles"));
    QDBusConnection::disconnectFromBus(services.name());
    QDBusConnection::disconnectFromBus(client.name());
}

}  // namespace telvane::test
