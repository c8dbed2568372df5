#pragma once

// A controller whose banners go to a notification service on a session bus
// of the test's own; the controller joins that bus through onTheBus.

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QString>

#include <string>
#include <vector>

#include "../Alerts/FakeNotificationServer.h"
#include "../Alerts/PrivateSessionBus.h"
#include "ControllerFixture.h"

namespace telvane::testing {

struct BannersFixture : ControllerFixture {
    test::PrivateSessionBus bus;
    test::FakeNotificationServer server;

    // The name of the controller's connection to the bus.
    static QString appConnection() { return QStringLiteral("telvane-app"); }

    void SetUp() override {
        if (!bus.ready()) GTEST_SKIP() << bus.reason().toStdString();
        ASSERT_TRUE(server.serveOn(bus.connect("notification-service")));
    }
    void TearDown() override {
        ControllerFixture::TearDown();
        server.leave();
        QDBusConnection::disconnectFromBus(appConnection());
    }

    void onTheBus(AppController::Environment& e) { e.bus = bus.connect(appConnection()); }

    // Answers once the service has answered a call the program's connection
    // sent after everything it sent before: every alert raised so far is in.
    bool delivered() {
        const QDBusPendingCall pending = test::FakeNotificationServer::askAfterAll(QDBusConnection(appConnection()));
        return spinUntil([&] { return pending.isFinished(); });
    }

    std::vector<std::string> summaries() const {
        std::vector<std::string> out;
        for (const auto& n : server.received) out.push_back(n.summary.toStdString());
        return out;
    }
};

}  // namespace telvane::testing
