/*
 * Runs Diagnostics::run against FakeCatalog. The four channel rows follow the catalog's answers, a
 * channel that is not probed makes no request, the requests match what the polling paths send, and
 * one log line sums up the rows. Further tests cover the Data API budget row against a shared
 * DataAPIQuota, the network row built from PathFacts and the sign-in flag, and the choice of probe
 * channel from a roster. run returns six rows in a fixed order: rss, streamsTab, player, resolve,
 * quota, network. The tests index into that order.
 */
#include "TelvaneCore/Diagnostics/Diagnostics.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DiagnosticsFakeCatalog.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {
namespace {

using test::FakeCatalog;
using State = DiagnosticCheck::State;

// 04:00 in the Pacific zone: 20 hours before the quota resets.
const Date kDiagnosticsNow = fromCivilUTC(2026, 12, 12, 12, 0, 0);
// The detail a channel row carries when no channel qualifies for probing.
const std::string kNoProbe = "no followed channel with an id to probe";

// Only state and detail vary per case. Each row's id and title come from its position.
struct Row {
    State state;
    std::string detail;
};

struct ChannelCase {
    std::string name;
    std::optional<FollowedChannel> channel;
    std::optional<std::string> videoId;
    // Sets the fake's answers before the run.
    std::function<void(FakeCatalog&)> script;
    // Expected rows, in run order.
    Row rss, streamsTab, player, resolve;
    // The player's request, when one is expected.
    std::optional<std::string> playerCall;
};

std::vector<DiagnosticCheck> runOn(FakeCatalog& fake, const std::optional<FollowedChannel>& channel,
                                   const std::optional<std::string>& videoId = std::nullopt) {
    // A shared_ptr with a no-op deleter lends the stack fake to Diagnostics without owning it. The
    // test can then read the fake's log after the run, as long as the fake outlives the call.
    auto shared = std::shared_ptr<FakeCatalog>(&fake, [](FakeCatalog*) {});
    const Diagnostics diagnostics(shared, nullptr, false);
    // Signed in and online, with the fixed clock.
    return diagnostics.run(channel, true, PathFacts{.online = true}, videoId, kDiagnosticsNow);
}

TEST(DiagnosticsRun, ChannelChecksFollowTheCatalogsAnswers) {
    // The resolve row reads "answers (watch)" for a watchEndpoint and "answers (channel)" for a
    // browseEndpoint.
    const auto watchAnswer = std::string(R"({"endpoint":{"watchEndpoint":{"videoId":"liveVideo01"}}})");
    const auto channelAnswer =
        std::string(R"({"endpoint":{"browseEndpoint":{"browseId":"UCabcdefghijklmnopqrstuv"}}})");
    // The baseline: 15 feed entries, two live streams, a player answer for the first stream only,
    // and a watch resolve.
    const auto allWell = [=](FakeCatalog& f) {
        f.feed = test::feedXML(15);
        f.liveTab = std::vector{test::stream("liveVideo01"), test::stream("liveVideo02")};
        f.players["liveVideo01"] = test::playerAnswer(true, false);
        f.resolve = watchAnswer;
    };
    // Ids that fail the probe's shape in one way each: 23 characters, a UX prefix, or none at all.
    // The last two channels vary only the handle.
    FollowedChannel shortId = test::probeChannel("somechan", "UCabcdefghijklmnopqrstu");
    FollowedChannel notUC = test::probeChannel("somechan", "UXabcdefghijklmnopqrstuv");
    FollowedChannel noId = test::probeChannel("somechan", std::nullopt);
    FollowedChannel atHandle = test::probeChannel("@somechan");
    FollowedChannel noHandle = test::probeChannel("");
    const Row warnNoProbe{State::warn, kNoProbe};
    const Row nothingToAsk{State::warn, "nothing to ask about"};

    // The first five cases show an id must be present, 24 characters long and start with UC before
    // anything is probed. Otherwise every channel row warns with kNoProbe and the player has
    // nothing to ask, even with a given video id.
    const std::vector<ChannelCase> cases{
        {"no channel", std::nullopt, std::nullopt, allWell, warnNoProbe, warnNoProbe, nothingToAsk, warnNoProbe},
        {"no channel, a video id given", std::nullopt, "givenVideo1", allWell, warnNoProbe, warnNoProbe, nothingToAsk,
         warnNoProbe},
        {"channel without an id", noId, std::nullopt, allWell, warnNoProbe, warnNoProbe, nothingToAsk, warnNoProbe},
        {"23-character id", shortId, std::nullopt, allWell, warnNoProbe, warnNoProbe, nothingToAsk, warnNoProbe},
        {"id not beginning UC", notUC, std::nullopt, allWell, warnNoProbe, warnNoProbe, nothingToAsk, warnNoProbe},
        {"everything answers",
         test::probeChannel(),
         std::nullopt,
         allWell,
         {State::ok, "15 entries"},
         {State::ok, "2 rows"},
         {State::ok, "answers for liveVideo01"},
         {State::ok, "answers (watch)"},
         "player liveVideo01 somechan"},
        {"one entry, one stream",
         test::probeChannel(),
         std::nullopt,
         [=](FakeCatalog& f) {
             // Later cases start from allWell and override only what they test.
             allWell(f);
             // One of each switches the details to the singular "1 entry" and "1 row".
             f.feed = test::feedXML(1);
             f.liveTab = std::vector{test::stream("onlyStream1")};
             f.players["onlyStream1"] = test::playerAnswer(true, false);
         },
         {State::ok, "1 entry"},
         {State::ok, "1 row"},
         {State::ok, "answers for onlyStream1"},
         {State::ok, "answers (watch)"},
         "player onlyStream1 somechan"},
        {"a feed with nothing readable, a resolve to the channel",
         test::probeChannel(),
         std::nullopt,
         [=](FakeCatalog& f) {
             allWell(f);
             // A body that is not a feed still counts as a reachable feed: it is ok with 0
             // entries.
             f.feed = std::string("<html>not a feed</html>");
             f.resolve = channelAnswer;
         },
         {State::ok, "0 entries"},
         {State::ok, "2 rows"},
         {State::ok, "answers for liveVideo01"},
         {State::ok, "answers (channel)"},
         "player liveVideo01 somechan"},
        {"a handle written with @ is asked without it",
         atHandle,
         std::nullopt,
         allWell,
         {State::ok, "15 entries"},
         {State::ok, "2 rows"},
         {State::ok, "answers for liveVideo01"},
         {State::ok, "answers (watch)"},
         "player liveVideo01 somechan"},
        {"the given video id wins over the live tab's",
         test::probeChannel(),
         "givenVideo1",
         [=](FakeCatalog& f) {
             allWell(f);
             // The given id wins although the live tab lists liveVideo01. An answer with neither
             // snapshot nor wall fails and names that id.
             f.players["givenVideo1"] = test::playerAnswer(false, false);
         },
         {State::ok, "15 entries"},
         {State::ok, "2 rows"},
         {State::fail, "no answer for givenVideo1"},
         {State::ok, "answers (watch)"},
         "player givenVideo1 somechan"},
        {"refused requests",
         test::probeChannel(),
         std::nullopt,
         [](FakeCatalog& f) {
             // The live tab stays nullopt, so no stream id is found and the player is never asked.
             f.feed = std::unexpected(TelvaneError::network("HTTP 503"));
             f.resolve = std::unexpected(TelvaneError::network("HTTP 429"));
         },
         {State::fail, "HTTP 503"},
         {State::fail, "no rows or unreachable"},
         nothingToAsk,
         {State::fail, "HTTP 429"}},
        {"no answer at all, and an error of another kind",
         test::probeChannel(),
         std::nullopt,
         [](FakeCatalog& f) {
             // A URLLoadingError detail reads "URL loading failed (code): message". An empty
             // live-tab vector reads the same as nullopt, and a parse error's text is passed
             // through as it stands.
             f.feed =
                 std::unexpected(URLLoadingError{URLLoadingError::Code::timedOut, "no answer within the time-out"});
             f.liveTab = std::vector<LiveSnapshot>{};
             f.resolve = std::unexpected(TelvaneError::parse("response too large (5000000 bytes)"));
         },
         {State::fail, "URL loading failed (timedOut): no answer within the time-out"},
         {State::fail, "no rows or unreachable"},
         nothingToAsk,
         {State::fail, "response too large (5000000 bytes)"}},
        {"the bot wall, whatever the snapshot; a resolve that names neither",
         test::probeChannel(),
         std::nullopt,
         [=](FakeCatalog& f) {
             allWell(f);
             // A walled answer warns even though it also carries a snapshot.
             f.players["liveVideo01"] = test::playerAnswer(true, true);
             // A urlEndpoint names neither a watch nor a channel, so resolve fails.
             f.resolve = std::string(R"({"endpoint":{"urlEndpoint":{"url":"https://example.invalid/"}}})");
         },
         {State::ok, "15 entries"},
         {State::ok, "2 rows"},
         {State::warn, "bot wall (LOGIN_REQUIRED) — live tab fallback in use"},
         {State::fail, "answered, but with neither a watch nor a channel endpoint"},
         "player liveVideo01 somechan"},
        {"the first stream without a video id",
         test::probeChannel(),
         std::nullopt,
         [=](FakeCatalog& f) {
             allWell(f);
             // Only the first live stream is consulted. It has no id, so the player is not asked
             // although the second stream has one.
             LiveSnapshot bare = test::stream("x");
             bare.videoId.reset();
             f.liveTab = std::vector{bare, test::stream("liveVideo02")};
         },
         {State::ok, "15 entries"},
         {State::ok, "2 rows"},
         nothingToAsk,
         {State::ok, "answers (watch)"}},
        {"no feed address and no live page address",
         noHandle,
         std::nullopt,
         [=](FakeCatalog& f) {
             // With an empty handle the feed row still warns with kNoProbe, once its URL builder
             // gives nothing. The live tab works from the id alone, and the player is asked with
             // an empty handle, hence the trailing space. Resolve fails for lack of a /live URL.
             allWell(f);
             f.hasFeedURL = false;
             f.hasPageURL = false;
         },
         warnNoProbe,
         {State::ok, "2 rows"},
         {State::ok, "answers for liveVideo01"},
         {State::fail, "no /live URL to ask for"},
         "player liveVideo01 "},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCatalog fake;
        c.script(fake);
        const auto rows = runOn(fake, c.channel, c.videoId);
        // Six rows come back, and only the first four are checked here.
        ASSERT_EQ(rows.size(), 6u);
        const std::vector<Row> expected{c.rss, c.streamsTab, c.player, c.resolve};
        const std::vector<std::pair<std::string, std::string>> ids{{"rss", "Uploads feed"},
                                                                   {"streamsTab", "Live tab"},
                                                                   {"player", "Player payload"},
                                                                   {"resolve", "Vanity resolve"}};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(rows[i], (DiagnosticCheck{ids[i].first, ids[i].second, expected[i].state, expected[i].detail}));
        }
        // The exact request, handle included, is checked when one is expected. Otherwise no call
        // may start with "player" at all.
        if (c.playerCall) {
            EXPECT_TRUE(fake.asked(*c.playerCall)) << "calls: " << testing::PrintToString(fake.calls());
        } else {
            EXPECT_FALSE(fake.asked("player"));
        }
    }
}

TEST(DiagnosticsRun, AChannelThatIsNotProbedAsksNothing) {
    // Neither an absent channel nor one whose id is too short causes any request, even with a
    // video id given.
    for (const auto& channel : {std::optional<FollowedChannel>{}, std::optional(test::probeChannel("a", "UC123"))}) {
        FakeCatalog fake;
        (void)runOn(fake, channel, "givenVideo1");
        EXPECT_TRUE(fake.calls().empty()) << testing::PrintToString(fake.calls());
    }
}

TEST(DiagnosticsRun, TheRequestsAreTheOnesThePollingPathsMake) {
    FakeCatalog fake;
    fake.feed = test::feedXML(2);
    (void)runOn(fake, test::probeChannel("@somechan"));

    // The catalog must be asked for the same feed URL the upload parser builds, with a 10-second
    // timeout.
    const auto feedURL = *UploadFeedParser::feedURL(test::kProbeId);
    EXPECT_TRUE(fake.asked("get " + feedURL + " 10"));
    EXPECT_TRUE(fake.asked("liveTab " + test::kProbeId));
    EXPECT_TRUE(fake.asked("post /youtubei/v1/navigation/resolve_url"));

    const auto bodies = fake.postedBodies();
    ASSERT_EQ(bodies.size(), 1u);
    // The resolve body carries the WEB client context and the /live URL of the handle with its @
    // removed.
    const Json expected = {
        {"context", {{"client", {{"clientName", "WEB"}, {"clientVersion", "2.20260921.01.00"}, {"hl", "en"}}}}},
        {"url", *YouTubeURL::channelHandleURL("somechan", "live")},
    };
    EXPECT_EQ(bodies[0], expected);
    // Pins the public form of the URL, apart from channelHandleURL.
    EXPECT_EQ(bodies[0]["url"], "https://www.youtube.com/@somechan/live");
}

TEST(DiagnosticsRun, LogsOneLineOfTheRowsInOrder) {
    std::vector<LogRecord> records;
    std::mutex mutex;
    // The sink collects records under a lock. It is reset to nullptr afterwards so later tests do
    // not write into this local vector.
    TelLog::setSink([&](const LogRecord& r) {
        std::lock_guard lock(mutex);
        records.push_back(r);
    });
    FakeCatalog fake;
    const Diagnostics diagnostics(std::shared_ptr<FakeCatalog>(&fake, [](FakeCatalog*) {}), nullptr, false);
    (void)diagnostics.run(std::nullopt, false, PathFacts{.online = false}, std::nullopt, kDiagnosticsNow);
    TelLog::setSink(nullptr);

    // Exactly one notice on the network category, summing up all six rows. With no channel the
    // channel rows warn, no key gives quota info, and offline fails the network row.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].category, TelLog::network().category());
    EXPECT_EQ(records[0].level, LogLevel::notice);
    EXPECT_EQ(records[0].message,
              "diagnostics: rss warn, streamsTab warn, player warn, resolve warn, quota info, network fail");
}

TEST(DiagnosticsRun, SummaryWritesEveryStateWord) {
    std::vector<DiagnosticCheck> rows;
    for (const State s : {State::unknown, State::running, State::ok, State::warn, State::fail, State::info})
        rows.push_back({"r" + std::to_string(rows.size()), "Row", s, "detail"});
    // Each row becomes "id state", joined with ", ". An empty list gives an empty string.
    EXPECT_EQ(Diagnostics::summary(rows), "r0 unknown, r1 running, r2 ok, r3 warn, r4 fail, r5 info");
    EXPECT_EQ(Diagnostics::summary({}), "");
}

// ---- The Data API budget ----

struct BudgetCase {
    std::string name;
    bool hasKey;
    // Prepares the shared quota before the run.
    std::function<void(DataAPIQuota&)> script;
    Row expected;
};

TEST(DiagnosticsBudget, StateAndLineFollowTheSharedQuota) {
    // Nothing spent, and 20 hours until the Pacific reset at the fixed clock.
    const std::string fresh = "YouTube API today: 0 / 10,000 units · 0 / 100 searches · resets in 20h";
    const std::vector<BudgetCase> cases{
        {"no key",
         false,
         [](DataAPIQuota& q) { q.markSearchExhausted(kDiagnosticsNow); },
         {State::info, "no API key (free paths only)"}},
        {"a key, nothing spent", true, [](DataAPIQuota&) {}, {State::ok, fresh}},
        {"a key, spent today",
         true,
         [](DataAPIQuota& q) {
             // 1234 videos calls give 1,234 units. A single search reads in the singular, "1 / 100
             // search".
             for (int i = 0; i < 1234; ++i) q.record(DataAPICall::videos, kDiagnosticsNow - 60);
             q.record(DataAPICall::search, kDiagnosticsNow - 60);
         },
         {State::ok, "YouTube API today: 1,234 / 10,000 units · 1 / 100 search · resets in 20h"}},
        {"exhausted earlier today (Pacific)",
         true,
         [](DataAPIQuota& q) { q.markSearchExhausted(kDiagnosticsNow - 3 * 3600); },
         {State::warn, fresh}},
        // 23:00 the evening before in the Pacific zone, though the same UTC day.
        {"exhausted yesterday (Pacific)",
         true,
         [](DataAPIQuota& q) { q.markSearchExhausted(kDiagnosticsNow - 5 * 3600); },
         {State::ok, fresh}},
        {"a ledger of yesterday is rolled",
         true,
         [](DataAPIQuota& q) {
             // Records a full day earlier are rolled away, so the line reads fresh.
             for (int i = 0; i < 50; ++i) q.record(DataAPICall::videos, kDiagnosticsNow - 86400);
         },
         {State::ok, fresh}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto quota = std::make_shared<DataAPIQuota>(0, std::nullopt);
        c.script(*quota);
        FakeCatalog fake;
        const Diagnostics diagnostics(std::shared_ptr<FakeCatalog>(&fake, [](FakeCatalog*) {}), quota, c.hasKey);
        const auto rows = diagnostics.run(std::nullopt, false, PathFacts{.online = true}, std::nullopt, kDiagnosticsNow);
        ASSERT_EQ(rows.size(), 6u);
        // Row 4 is the budget row.
        EXPECT_EQ(rows[4], (DiagnosticCheck{"quota", "Data API budget", c.expected.state, c.expected.detail}));
    }
}

TEST(DiagnosticsBudget, OnlyAKeyRollsTheLedger) {
    // A spent ledger of today, read a day later: rolling it moves its day on,
    // after which today no longer counts as spent.
    const Date tomorrow = kDiagnosticsNow + 86400;
    for (const bool hasKey : {false, true}) {
        SCOPED_TRACE(hasKey);
        // A ledger with 9500 units spent on the run's day.
        auto quota = std::make_shared<DataAPIQuota>(0, DataAPILedger{"2026-12-12", 9500, {{"videos", 9500}}});
        const Diagnostics diagnostics(std::make_shared<FakeCatalog>(), quota, hasKey);
        (void)diagnostics.budgetCheck(tomorrow);
        EXPECT_EQ(quota->allowsLiveBatch(kDiagnosticsNow), hasKey);
    }
}

TEST(DiagnosticsBudget, AKeyWithoutAQuotaObjectShowsNothingSpent) {
    // With a key but no quota object, the row is ok and shows nothing spent.
    const Diagnostics diagnostics(std::make_shared<FakeCatalog>(), nullptr, true);
    EXPECT_EQ(diagnostics.budgetCheck(kDiagnosticsNow),
              (DiagnosticCheck{"quota", "Data API budget", State::ok,
                               "YouTube API today: 0 / 10,000 units · 0 / 100 searches · resets in 20h"}));
}

// ---- The network ----

TEST(DiagnosticsNetwork, RowFromThePathAndTheSignIn) {
    // Offline fails whatever the other flags say. Online gives info with the flags in the order
    // VPN tunnel, expensive, constrained, and then the sign-in state.
    struct Case {
        PathFacts path;
        bool signedIn;
        Row expected;
    };
    const std::vector<Case> cases{
        {{.online = false, .tunnel = true, .expensive = true, .constrained = true}, true, {State::fail, "offline"}},
        {{.online = true}, false, {State::info, "online, not signed in"}},
        {{.online = true, .tunnel = true}, true, {State::info, "online, VPN tunnel, signed in"}},
        {{.online = true, .expensive = true}, true, {State::info, "online, expensive, signed in"}},
        {{.online = true, .constrained = true}, false, {State::info, "online, constrained, not signed in"}},
        {{.online = true, .tunnel = true, .expensive = true, .constrained = true},
         false,
         {State::info, "online, VPN tunnel, expensive, constrained, not signed in"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.detail);
        FakeCatalog fake;
        const Diagnostics diagnostics(std::shared_ptr<FakeCatalog>(&fake, [](FakeCatalog*) {}), nullptr, false);
        const auto rows = diagnostics.run(std::nullopt, c.signedIn, c.path, std::nullopt, kDiagnosticsNow);
        ASSERT_EQ(rows.size(), 6u);
        // Row 5 is the network row.
        EXPECT_EQ(rows[5], (DiagnosticCheck{"network", "Network", c.expected.state, c.expected.detail}));
    }
}

// ---- The probe channel ----

TEST(DiagnosticsProbeChannel, FirstOfTheRosterWithAWellShapedId) {
    // The first roster entry with a 24-character UC id is chosen. a has no id, b is one character
    // short, and c and d qualify.
    const auto a = test::probeChannel("first", std::nullopt);
    const auto b = test::probeChannel("second", "UCabcdefghijklmnopqrstu");  // 23 characters
    const auto c = test::probeChannel("third", "UCzzzzzzzzzzzzzzzzzzzzzz");
    const auto d = test::probeChannel("fourth");
    struct Case {
        std::vector<FollowedChannel> roster;
        std::optional<std::string> expected;
    };
    // {d, c} choosing fourth shows roster order decides, not the handle.
    const std::vector<Case> cases{
        {{}, std::nullopt}, {{a}, std::nullopt},     {{a, b}, std::nullopt},
        {{a, d}, "fourth"}, {{a, b, c, d}, "third"}, {{d, c}, "fourth"},
    };
    for (const auto& k : cases) {
        const auto probe = Diagnostics::probeChannel(k.roster);
        // Compared by handle, with nullopt when nothing qualifies.
        EXPECT_EQ(probe ? std::optional(probe->handle) : std::nullopt, k.expected) << k.roster.size();
    }
}

}  // namespace
}  // namespace telvane
