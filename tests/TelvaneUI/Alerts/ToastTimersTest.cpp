#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <vector>

#include "TelvaneUI/Alerts/ToastTimers.h"

namespace telvane {
namespace {

TEST(QtToastTimers, RunsDueWorkAndSkipsCancelledWork) {
    QtToastTimers timers;
    std::vector<int> ran;
    QEventLoop loop;
    timers.after(0.01, [&] { ran.push_back(1); });
    const auto cancelled = timers.after(0.01, [&] { ran.push_back(2); });
    // Work may arm more work, as a dwell's end starts the next toast.
    timers.after(0.02, [&] {
        timers.after(0.01, [&] {
            ran.push_back(3);
            loop.quit();
        });
    });
    timers.cancel(cancelled);
    timers.cancel(cancelled);

    // Ends when the last work runs; the long timer only keeps a broken timer from hanging the run.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace telvane
