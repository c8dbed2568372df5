/*
 * Tests a stop token that fires when any linked token is stopped or when an optional deadline
 * passes. `deadlinePassed` tells those two causes apart. A link destroyed before its deadline
 * leaves its token never stopped.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

#include "TelvaneCore/Support/StopLink.h"

using namespace telvane;
using namespace std::chrono_literals;

namespace {

// Waits until the token is requested; false when it was not within `bound`.
bool stoppedWithin(std::stop_token token, std::chrono::seconds bound) {
    std::mutex mutex;
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    // The predicate never holds, so the wait ends only when the token is stopped or `bound` runs
    // out.
    never.wait_for(lock, token, bound, [] { return false; });
    return token.stop_requested();
}

}  // namespace

TEST(StopLink, StopsWhenAnyOfItsTokensDoes) {
    for (const int which : {0, 1}) {
        std::stop_source sources[2];
        // A default stop_token can never be stopped, so it neither fires the link nor keeps the
        // other tokens from firing it.
        const StopLink link({sources[0].get_token(), sources[1].get_token(), std::stop_token()});
        EXPECT_FALSE(link.token().stop_requested());
        sources[which].request_stop();
        EXPECT_TRUE(link.token().stop_requested());
        EXPECT_FALSE(link.deadlinePassed());
    }
    std::stop_source already;
    already.request_stop();
    // A token already stopped at construction makes the link stopped at once.
    EXPECT_TRUE(StopLink({already.get_token()}).token().stop_requested());
}

TEST(StopLink, StopsAtItsDeadline) {
    const StopLink link({}, 10ms);
    // 30 seconds only bounds a failing test; the 10 ms deadline fires long before.
    EXPECT_TRUE(stoppedWithin(link.token(), 30s));
    EXPECT_TRUE(link.deadlinePassed());
}

TEST(StopLink, AStopBeforeTheDeadlineIsNotTheDeadline) {
    std::stop_source quit;
    const StopLink link({quit.get_token()}, 1h);
    quit.request_stop();
    EXPECT_TRUE(link.token().stop_requested());
    EXPECT_FALSE(link.deadlinePassed());
}

TEST(StopLink, ALinkGoneBeforeItsDeadlineNeverStops) {
    std::stop_token token;
    {
        const StopLink link({}, 1h);
        // The copied token outlives the link, so it shows whether anything still fires after the
        // link is gone.
        token = link.token();
    }
    EXPECT_FALSE(token.stop_requested());
}
