/*
 * Runs diagnostics through the controller with an empty roster, so no channel is probed. It checks
 * that a second request during a run is ignored and that the earlier rows stay until the six new
 * rows arrive together. The first row warns that there is no channel to probe, the quota row
 * reports free paths only, and one log line is written for the run.
 */
#include "ControllerFixture.h"

#include "TelvaneCore/Diagnostics/Diagnostics.h"

using namespace telvane;
using namespace telvane::testing;

namespace {

struct ControllerDiagnostics : ControllerFixture {};

// Without a channel to probe no request leaves, so the run stays on this machine.
TEST_F(ControllerDiagnostics, ARunPublishesItsSixRowsAtOnceAndASecondRequestIsIgnored) {
    started();
    controller->model.setRoster({});
    controller->model.setDiagnostics({{"old", "Old", DiagnosticCheck::State::ok, "from before"}});

    controller->runDiagnostics(std::nullopt);
    // Sent while the first run is still going; the single log line checked at the end shows it
    // started no second run.
    controller->runDiagnostics(std::nullopt);
    EXPECT_TRUE(controller->model.diagnosticsRunning());
    EXPECT_EQ(controller->model.diagnostics().front().id, "old") << "the last rows stay until the new ones come";
    // Waits for the run to finish and fails the test if it never does.
    ASSERT_TRUE(spinUntil([&] { return !controller->model.diagnosticsRunning(); }));

    const auto& rows = controller->model.diagnostics();
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.push_back(row.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"rss", "streamsTab", "player", "resolve", "quota", "network"}));
    EXPECT_EQ(rows[0].state, DiagnosticCheck::State::warn);
    // With the roster emptied there is no channel to probe, so the feed check warns instead of
    // failing.
    EXPECT_EQ(rows[0].detail, Diagnostics::noProbeChannel);
    EXPECT_EQ(rows[4].state, DiagnosticCheck::State::info);
    EXPECT_EQ(rows[4].detail, "no API key (free paths only)");
    // Processes queued events so the run's log line is recorded before the count.
    drainEvents();
    const auto lines = log.messages("network");
    // Exactly one line starts with "diagnostics: ", so the repeated request left no trace.
    EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& l) { return l.starts_with("diagnostics: "); }), 1);
}

}  // namespace
