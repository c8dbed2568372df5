/*
 * Checks OneShotPoll, which runs one poll over an AppState against a catalog and reports how far
 * it reached. The report counts channels followed and channels not read, and groups the reasons by
 * their described text with counts. A ScriptedCatalog fixes each channel's discovery answer, and
 * its call hook notes request failures into RequestFailureLog, which the report prefers over the
 * catalog's own error. The same outcome also drives the exit status, the summary and error lines,
 * and the deadline handling.
 */
#include "TelvaneCore/Shell/OneShotPoll.h"

#include <gtest/gtest.h>

#include "TelvaneCore/Catalog/CatalogTransport.h"
#include "TelvaneCore/Watcher/WatcherFixture.h"

namespace telvane {
namespace {

using namespace telvane::testing;
using Report = PollReach::Report;

const TelvaneError refused = TelvaneError::network("URL loading failed (cannotConnectToHost): Connection refused");
// Reasons are keyed by describe() text, so expected reports compare against these strings.
const std::string refusedText = describe(refused);
const std::string probeText = describe(TelvaneError::probeUnavailable());
// What the transport notes of a request to a closed port, and of one a server turned down.
const URLLoadingError closedPort{URLLoadingError::Code::cannotConnectToHost, "Couldn't connect to server"};
const std::string closedPortText = describe(closedPort);
const TelvaneError unavailable = TelvaneError::network("HTTP 503");

// What a poll reached, for rosters of live channels ("live…") and daily-upload
// channels ("up…", whose requests answer "nothing new" unless a request fails).
TEST(OneShotPoll, CountsTheChannelsItCouldNotReadAndWhy) {
    using Discovery = CatalogResult<std::vector<LiveSnapshot>>;
    // Report expected reads {followed, not read, reasons}; for example {2, 1, {{refusedText, 1}}}
    // means one of two channels was refused.
    struct Case {
        std::string name;
        std::vector<std::string> live, uploads;
        std::map<std::string, Discovery> discover;
        // Per catalog call ("discoverAll scrape liveone", "latestUpload upone"): what its requests met.
        std::map<std::string, std::vector<RequestError>> requests;
        Report expected;
    };
    // Wraps an error as a failed discovery result for one handle.
    const auto failing = [](const TelvaneError& e) { return Discovery(std::unexpected(e)); };
    const std::vector<Case> cases = {
        {"nothing followed", {}, {}, {}, {}, {0, 0, {}}},
        {"every channel refused",
         {"liveone", "livetwo"},
         {},
         {{"liveone", failing(refused)}, {"livetwo", failing(refused)}},
         {},
         {2, 2, {{refusedText, 2}}}},
        {"one of two refused",
         {"liveone", "livetwo"},
         {},
         {{"liveone", failing(refused)}},
         {},
         {2, 1, {{refusedText, 1}}}},
        {"reasons grouped, the commonest first",
         {"liveone", "livetwo", "livethree"},
         {},
         {{"liveone", failing(TelvaneError::probeUnavailable())},
          {"livetwo", failing(refused)},
          {"livethree", failing(refused)}},
         {},
         {3, 3, {{refusedText, 2}, {probeText, 1}}}},
        {"what the requests met says more than the catalog's answer",
         {"liveone", "livetwo"},
         {},
         {{"liveone", failing(TelvaneError::probeUnavailable())},
          {"livetwo", failing(TelvaneError::probeUnavailable())}},
         {{"discoverAll scrape liveone", {unavailable, closedPort}}, {"discoverAll scrape livetwo", {unavailable}}},
         {2, 2, {{closedPortText, 1}, {describe(unavailable), 1}}}},
        {"an empty answer after a failed request is no answer",
         {"liveone"},
         {"upone"},
         {{"liveone", failing(refused)}},
         {{"latestUpload upone", {closedPort}}},
         {2, 2, {{closedPortText, 1}, {refusedText, 1}}}},
        {"an empty answer is nothing new",
         {"liveone"},
         {"upone", "uptwo"},
         {{"liveone", failing(refused)}},
         {},
         {3, 1, {{refusedText, 1}}}},
        {"a failed request of a channel that was read",
         {"liveone"},
         {},
         {},
         {{"discoverAll scrape liveone", {closedPort}}},
         {1, 0, {}}},
    };
    for (const Case& c : cases) {
        AppState state;
        state.groups = ChannelGroup::defaults();
        // Adds a daily-uploads group, so channels in the second list are polled through
        // latestUpload rather than discoverAll.
        state.groups.push_back(group("uploads", GroupMode::dailyUploads));
        for (const auto& handle : c.live) state.channels.push_back(channel(handle));
        for (const auto& handle : c.uploads) state.channels.push_back(channel(handle, "uploads"));
        auto catalog = std::make_shared<ScriptedCatalog>();
        catalog->script([&](ScriptedCatalog::Answers& a) {
            for (const auto& [key, answer] : c.discover) a.discover.insert_or_assign(key, answer);
        });
        // The hook runs on the thread that asks, as the transport's notes do.
        catalog->setOnCall([&](const std::string& call) {
            // Each failure is noted while the named call runs, so the poll charges it to that
            // channel. In "what the requests met", liveone noted a 503 and then the closed port,
            // and it is reported under the closed port's text. The notes of a channel that was
            // read change nothing.
            if (const auto it = c.requests.find(call); it != c.requests.end())
                for (const RequestError& failure : it->second) RequestFailureLog::note(failure);
        });
        const OneShotPoll::Outcome outcome = OneShotPoll::run(state, catalog, kT0);
        EXPECT_EQ(outcome.reach, c.expected) << c.name;
        // The exit status is 1 only when Report::noneRead holds; one refused channel out of two
        // still exits 0.
        EXPECT_EQ(OneShotPoll::exitStatus(outcome.reach), c.expected.noneRead() ? 1 : 0) << c.name;
        // The tick's model has sections only when some channel is followed.
        EXPECT_EQ(outcome.tick.model.sectionsAreEmpty(), c.live.empty() && c.uploads.empty()) << c.name;
    }
}

TEST(OneShotPoll, SummaryLines) {
    // Nothing is printed when every followed channel was read, including when none is followed.
    EXPECT_EQ(PollReach::summary({3, 0, {}}, "telvane"), std::vector<std::string>{});
    EXPECT_EQ(PollReach::summary({0, 0, {}}, "telvane"), std::vector<std::string>{});
    // The header takes the given name as its prefix and uses the singular "channel" for a total of
    // one. Each reason line is two spaces, the count, "×" and the text, in the report's order.
    EXPECT_EQ(PollReach::summary({1, 1, {{refusedText, 1}}}, "Telvane"),
              (std::vector<std::string>{"Telvane: 1 of 1 channel could not be read:", "  1 × " + refusedText}));
    EXPECT_EQ(PollReach::summary({5, 3, {{refusedText, 2}, {probeText, 1}}}, "telvane"),
              (std::vector<std::string>{"telvane: 3 of 5 channels could not be read:", "  2 × " + refusedText,
                                        "  1 × " + probeText}));
}

// The variable can only shorten the poll; anything else keeps the tick's own deadline.
TEST(OneShotPoll, DeadlineFromTheVariable) {
    // Accepted values lie above 0 and up to 60, so "60" stands while "61" and "0" fall back. Text
    // that is not a plain finite number, such as "5s", "nan" or "inf", also falls back.
    const std::vector<std::pair<std::optional<std::string_view>, double>> cases = {
        {std::nullopt, Watcher::tickDeadline},
        {"1", 1},
        {"0.5", 0.5},
        {"60", 60},
        {"61", Watcher::tickDeadline},
        {"0", Watcher::tickDeadline},
        {"-3", Watcher::tickDeadline},
        {"", Watcher::tickDeadline},
        {"5s", Watcher::tickDeadline},
        {"nan", Watcher::tickDeadline},
        {"inf", Watcher::tickDeadline},
    };
    for (const auto& [value, seconds] : cases)
        EXPECT_EQ(OneShotPoll::deadline(value), seconds) << value.value_or("(unset)");
}

// A poll its deadline cut short fails, and says so before the channels it could not read.
TEST(OneShotPoll, ADeadlineThatEndedThePollFailsIt) {
    OneShotPoll::Outcome outcome = OneShotPoll::run(AppState{}, std::make_shared<ScriptedCatalog>(), kT0);
    // One channel of two is unread for the deadline's reason, yet exitStatus stays 0 until
    // cutShort is set.
    outcome.reach = {2, 1, {{std::string(PollReach::deadlineReason), 1}}};
    EXPECT_EQ(OneShotPoll::exitStatus(outcome), 0);
    outcome.cutShort = true;
    outcome.deadline = 1.5;
    EXPECT_EQ(OneShotPoll::exitStatus(outcome), 1);
    // The deadline line comes before the usual summary and prints the deadline in seconds.
    EXPECT_EQ(OneShotPoll::errorLines(outcome, "telvane"),
              (std::vector<std::string>{
                  "telvane: the poll ended at its deadline of 1.5 s; the requests still open were cancelled",
                  "telvane: 1 of 2 channels could not be read:", "  1 × no answer before the poll's deadline"}));
}

}  // namespace
}  // namespace telvane
