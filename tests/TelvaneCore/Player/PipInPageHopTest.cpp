/*
 * Checks the pure PipInPageHop::decide, whose inputs arrive as plain values, for its thresholds
 * and precedence. It also checks the parsing of "spa:" report messages, which page messages are
 * dropped while a hop is pending, and ShortsPreload's choice of the next short to preload and of
 * when a preloaded one is used.
 */
#include <gtest/gtest.h>

#include <limits>

#include "TelvaneCore/Player/PipInPageHop.h"
#include "TelvaneCore/Player/ShortsPreload.h"

using namespace telvane;
// The directives below stay within this file when its folder compiles as one unit.
namespace pip_in_page_hop_test {
using namespace PipInPageHop;
using HopReason = FullLoadReason;

namespace {

// Every field defaults to a case in which decide allows the hop, so each case names only what it
// changes; designated initialisers must keep this declaration order.
struct In {
    bool enabled = true, isLocal = false, watchPage = true, ready = true, failure = false;
    int hops = 0;
    std::optional<double> age = 10;
    bool bootMatches = true, sameId = false;
};

// Passes the fields in declaration order, which has to match decide's parameter order.
Decision decideFor(const In& i) {
    return decide(i.enabled, i.isLocal, i.watchPage, i.ready, i.failure, i.hops, i.age, i.bootMatches, i.sameId);
}

}  // namespace

TEST(PipInPageHop, Decide) {
    struct Case {
        const char* name;
        In in;
        Decision expected;
    };
    // The cases fix thresholds and precedence. 7 hops pass and 8 hit the budget; an age under 3600
    // s passes, while 3600, an unknown age or NaN give documentAge. Disabled beats everything,
    // then same id beats local, local beats not-a-watch-page, that beats not-ready, and a visible
    // failure card beats the 8-hop budget.
    const Case cases[] = {
        {"all favourable, 7 hops", {.hops = 7}, InPage{}},
        {"8 hops", {.hops = 8}, HopReason::hopBudget},
        {"age 3599.9", {.age = 3599.9}, InPage{}},
        {"age 3600", {.age = 3600}, HopReason::documentAge},
        {"unknown age", {.age = std::nullopt}, HopReason::documentAge},
        {"age that is not a number", {.age = std::numeric_limits<double>::quiet_NaN()}, HopReason::documentAge},
        {"disabled wins over everything", {.enabled = false, .isLocal = true, .sameId = true}, HopReason::disabled},
        {"same id wins over local and later checks",
         {.isLocal = true, .watchPage = false, .ready = false, .hops = 9, .sameId = true},
         HopReason::sameIdReload},
        {"local", {.isLocal = true, .watchPage = false}, HopReason::local},
        {"not a watch page and not ready", {.watchPage = false, .ready = false}, HopReason::notWatchPage},
        {"not ready", {.ready = false}, HopReason::pageNotReady},
        {"failure card showing", {.failure = true, .hops = 8}, HopReason::failureVisible},
        {"boot script changed", {.bootMatches = false}, HopReason::bootScriptChanged},
    };
    for (const auto& c : cases) EXPECT_EQ(decideFor(c.in), c.expected) << c.name;
    // textOf gives the reason's case name as text.
    EXPECT_EQ(textOf(HopReason::bootScriptChanged), "bootScriptChanged");
}

// Traced from the cases: a refused reason such as forty a's or busy_2 is accepted, while 41
// characters, a space, an empty reason or an extra colon are rejected. An arrival needs an
// 11-character id and a non-negative whole number, and a leading plus is accepted. The prefix is
// case-sensitive, and non-string JSON gives nothing.
TEST(PipInPageHop, Reports) {
    const std::string forty(40, 'a');
    struct Case {
        Json message;
        std::optional<Report> expected;
    };
    const Case cases[] = {
        {"spa:refused:" + forty, Refused{forty}},
        {"spa:refused:" + forty + "a", std::nullopt},
        {"spa:refused:not ready", std::nullopt},
        {"spa:refused:busy_2", Refused{"busy_2"}},
        {"spa:refused:", std::nullopt},
        {"spa:arrived:abcdefghijk:120", Arrived{"abcdefghijk", 120}},
        {"spa:arrived:abcdefghijk:+5", Arrived{"abcdefghijk", 5}},
        {"spa:arrived:abcdefghijk:-1", std::nullopt},
        {"spa:arrived:abcdefghijk:", std::nullopt},
        {"spa:arrived:abc:12", std::nullopt},
        {"spa:arrived:abcdefghijk:12:extra", std::nullopt},
        {"spa:refused:x:y", std::nullopt},
        {"SPA:refused:x", std::nullopt},
        {12, std::nullopt},
        {Json::object(), std::nullopt},
    };
    // dump() prints the JSON, so a failing message shows in the output.
    for (const auto& c : cases) EXPECT_EQ(report(c.message), c.expected) << c.message.dump();
}

// Position, like, dropped-frame and live-behind messages are dropped while a hop is pending; media
// errors, hardware decode, ready, menu, audio and non-string messages are not.
TEST(PipInPageHop, DroppedWhilePending) {
    const std::pair<Json, bool> cases[] = {
        {"playback:position:12:abcdefghijk", true},
        {"playback:mediaerror:3:decode", false},
        {"like:on", true},
        {"decode:dropped:0.1:100", true},
        {"decode:hw:1:0", false},
        {"live:behind:3", true},
        {"ready", false},
        {"menu:open", false},
        {"audio:muted", false},
        {42, false},
    };
    for (const auto& [message, dropped] : cases) EXPECT_EQ(isDroppedWhilePending(message), dropped) << message.dump();
}

TEST(ShortsPreload, NextAndUse) {
    // Feed order: newest first.
    std::vector<LiveSnapshot> shorts;
    // publishedAt is day × 86400 s, so the four shorts lie one day apart.
    for (const auto& [id, day] : std::vector<std::pair<std::string, double>>{
             {"short000003", 3}, {"bad.id.0002", 2}, {"short000001", 1}, {"short000000", 0}}) {
        LiveSnapshot s{"chan"};
        s.videoId = id;
        s.publishedAt = Date{day * 86400};
        shorts.push_back(s);
    }
    // From the oldest short, the next newer one is chosen; a malformed next id gives nothing
    // rather than being skipped, and the newest short has none after it.
    EXPECT_EQ(ShortsPreload::nextToPreload("short000000", shorts, std::nullopt), "short000001");
    EXPECT_EQ(ShortsPreload::nextToPreload("short000001", shorts, std::nullopt), std::nullopt);  // next id is malformed
    EXPECT_EQ(ShortsPreload::nextToPreload("short000003", shorts, std::nullopt), std::nullopt);  // newest: none after
    // An empty current id or an empty list gives nothing.
    EXPECT_EQ(ShortsPreload::nextToPreload("", shorts, std::nullopt), std::nullopt);
    EXPECT_EQ(ShortsPreload::nextToPreload("short000000", {}, std::nullopt), std::nullopt);
    // Only one short in the queue: never the current one.
    EXPECT_EQ(ShortsPreload::nextToPreload("short000003", {shorts[0]}, std::nullopt), std::nullopt);

    // A preloaded short is used only when an id is present, non-empty and equal to the current
    // one.
    EXPECT_TRUE(ShortsPreload::shouldUsePreloaded("short000001", std::string("short000001")));
    EXPECT_FALSE(ShortsPreload::shouldUsePreloaded("", std::string("")));
    EXPECT_FALSE(ShortsPreload::shouldUsePreloaded("", std::string("short000001")));
    EXPECT_FALSE(ShortsPreload::shouldUsePreloaded("short000001", std::nullopt));
    EXPECT_FALSE(ShortsPreload::shouldUsePreloaded("short000001", std::string("short000000")));
}

}  // namespace pip_in_page_hop_test
