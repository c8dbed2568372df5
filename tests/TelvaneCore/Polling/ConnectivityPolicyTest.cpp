/*
 * Checks ConnectivityPolicy's pure decisions: the offline headline and reconnect interval, how
 * being offline replaces the menu headline and overall phase and stops polling, what each
 * online/offline transition forgets or forces, and when a reconnect may scrape again.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Polling/ConnectivityPolicy.h"

using namespace telvane;

namespace {

const Date connectivityNow = Date::fromUnix(1769882400);

}  // namespace

TEST(ConnectivityPolicy, Constants) {
    EXPECT_EQ(ConnectivityPolicy::offlineHeadline, "Offline");
    EXPECT_EQ(ConnectivityPolicy::reconnectScrapeInterval, 1800);
}

TEST(ConnectivityPolicy, OfflineOverridesTheMenu) {
    // Online, the menu headline passes through unchanged, even when it is empty.
    EXPECT_EQ(ConnectivityPolicy::headline(true, "2 live"), "2 live");
    EXPECT_EQ(ConnectivityPolicy::headline(true, ""), "");
    EXPECT_EQ(ConnectivityPolicy::headline(false, "2 live"), "Offline");
    for (const StreamPhase phase :
         {StreamPhase::offline, StreamPhase::upcoming, StreamPhase::live, StreamPhase::ended}) {
        EXPECT_EQ(ConnectivityPolicy::overall(true, phase), phase);
        EXPECT_EQ(ConnectivityPolicy::overall(false, phase), StreamPhase::offline);
    }
    EXPECT_TRUE(ConnectivityPolicy::shouldPoll(true));
    EXPECT_FALSE(ConnectivityPolicy::shouldPoll(false));
}

TEST(ConnectivityPolicy, Transitions) {
    struct Case {
        std::optional<bool> previous;
        bool current, forget, force;
    };
    // Going offline from online or unknown forgets confirmations. Only offline to online forces a
    // refresh. Unknown to online, and staying in either state, does neither.
    const Case cases[] = {
        {std::nullopt, false, true, false}, {std::nullopt, true, false, false}, {true, false, true, false},
        {true, true, false, false},         {false, false, false, false},       {false, true, false, true},
    };
    for (const auto& c : cases) {
        const std::string name = (c.previous ? (*c.previous ? "online" : "offline") : "unknown") + std::string(" -> ") +
                                 (c.current ? "online" : "offline");
        EXPECT_EQ(ConnectivityPolicy::shouldForgetConfirmations(c.previous, c.current), c.forget) << name;
        EXPECT_EQ(ConnectivityPolicy::shouldForceRefresh(c.previous, c.current), c.force) << name;
    }
}

TEST(ConnectivityPolicy, ReconnectMayScrape) {
    struct Case {
        std::optional<double> sinceLast;
        bool expected;
    };
    // A last scrape after now means the clock was set back: the reconnect
    // scrape waits, the regular ticks do not.
    const Case cases[] = {{std::nullopt, true}, {1799, false}, {1800, true}, {0, false}, {-1, false}, {-86400, false}};
    for (const auto& c : cases) {
        const std::optional<Date> last = c.sinceLast ? std::optional(connectivityNow - *c.sinceLast) : std::nullopt;
        // value_or(-1e9) only labels the nullopt row in failure output.
        EXPECT_EQ(ConnectivityPolicy::reconnectMayScrape(last, connectivityNow), c.expected) << c.sinceLast.value_or(-1e9);
    }
}
