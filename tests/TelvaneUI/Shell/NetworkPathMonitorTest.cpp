// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "TelvaneUI/Shell/NetworkPathMonitor.h"

using namespace telvane;

// A loader that returns null means no network information backend, and the monitor then reports
// online.
TEST(NetworkPathMonitor, WithoutBackendRunsOnlineAndSaysSoOnce) {
    LogCapture log;
    NetworkPathMonitor monitor([] { return static_cast<QNetworkInformation*>(nullptr); });
    EXPECT_TRUE(monitor.currentPathSatisfied());  // before the start

    std::vector<bool> reports;
    QObject::connect(&monitor, &NetworkPathMonitor::pathChanged, [&](bool up) { reports.push_back(up); });
    monitor.start();
    // The second start must not queue a second report: the vector below holds exactly one true.
    monitor.start();
    // The report is posted to the event loop, not emitted inside start; sendPostedEvents delivers
    // it.
    EXPECT_TRUE(reports.empty());  // the first report comes on a later turn
    QCoreApplication::sendPostedEvents();

    EXPECT_FALSE(monitor.hasBackend());
    EXPECT_EQ(reports, (std::vector<bool>{true}));
    EXPECT_TRUE(monitor.currentPathSatisfied());
    EXPECT_EQ(log.messages("network"), (std::vector<std::string>{"no network information backend; running as online"}));
}

TEST(NetworkPathMonitor, CancelledBeforeFirstReportStaysSilent) {
    LogCapture log;
    NetworkPathMonitor monitor([] { return static_cast<QNetworkInformation*>(nullptr); });
    int reports = 0;
    QObject::connect(&monitor, &NetworkPathMonitor::pathChanged, [&] { ++reports; });
    monitor.start();
    // Cancelling drops the report that start had posted, so nothing reaches the slot.
    monitor.cancel();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(reports, 0);
}

TEST(NetworkPathMonitor, DefaultBackendGivesAnAnswer) {
    // Whatever this machine offers, the monitor starts and reports once.
    LogCapture log;
    // The default constructor uses whatever backend this machine has, so the count is checked only
    // as at least one.
    NetworkPathMonitor monitor;
    int reports = 0;
    QObject::connect(&monitor, &NetworkPathMonitor::pathChanged, [&] { ++reports; });
    monitor.start();
    QCoreApplication::sendPostedEvents();
    EXPECT_GE(reports, 1);
    if (!monitor.hasBackend()) {
        EXPECT_TRUE(monitor.currentPathSatisfied());
    }
}
