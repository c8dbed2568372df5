/*
 * Tests RetryAfterLatch, a per-host hold after an HTTP 429. holdSeconds turns a Retry-After value,
 * in delay seconds or any of the three HTTP date forms, into seconds clamped to maximumHold,
 * falling back to defaultHold when the value is absent or unreadable. recordTooManyRequests logs
 * and stores a hold that may lengthen but never shortens. heldUntil reports when a standing hold
 * ends and drops one that lies further ahead than the clock allows.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TelvaneCore/Catalog/RetryAfterLatch.h"
#include "TelvaneCore/Support/TelLog.h"

using namespace telvane;

namespace {

// Wed, 21 Oct 2015 07:28:00 GMT.
const Date kRetryAfterNow = Date::fromUnix(1445412480);
// Holds are keyed by scheme, host and port, so a different origin is never held by this one.
const std::string kHost = "https://www.youtube.com:443";

}  // namespace

// Date cases are measured from 07:28:00: 07:29:30 gives 90 s, a day later clamps to maximumHold,
// and 07:00:00 gives 0. A sign, a decimal point, words or a bare day name fall back to
// defaultHold.
TEST(RetryAfterLatch, HoldSecondsOfEachForm) {
    struct Case {
        const char* name;
        std::optional<std::string> value;
        double seconds;
    };
    const Case cases[] = {
        {"delay seconds", "120", 120},
        {"delay with blanks around", " 45 ", 45},
        {"zero", "0", 0},
        {"over the cap", "86400", RetryAfterLatch::maximumHold},
        {"too many digits for a number", "99999999999999999999999", RetryAfterLatch::maximumHold},
        {"an HTTP date", "Wed, 21 Oct 2015 07:29:30 GMT", 90},
        {"the obsolete long form", "Wednesday, 21-Oct-15 07:29:30 GMT", 90},
        {"the C library's form", "Wed Oct 21 07:29:30 2015", 90},
        {"a date past the cap", "Thu, 22 Oct 2015 07:28:00 GMT", RetryAfterLatch::maximumHold},
        {"a date already past", "Wed, 21 Oct 2015 07:00:00 GMT", 0},
        {"absent", std::nullopt, RetryAfterLatch::defaultHold},
        {"empty", "", RetryAfterLatch::defaultHold},
        {"a negative number", "-5", RetryAfterLatch::defaultHold},
        {"a fraction", "1.5", RetryAfterLatch::defaultHold},
        {"words", "soon", RetryAfterLatch::defaultHold},
        {"a bare day name", "Wed", RetryAfterLatch::defaultHold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(RetryAfterLatch::holdSeconds(c.value, kRetryAfterNow), c.seconds);
    }
}

TEST(RetryAfterLatch, HoldsTheHostUntilTheTimeItGave) {
    RetryAfterLatch latch;
    EXPECT_FALSE(latch.heldUntil(kHost, kRetryAfterNow));
    LogCapture log;
    latch.recordTooManyRequests(kHost, "120", kRetryAfterNow);
    // At +119 the hold still stands and ends at +120; at +120 it is gone, so the end is exclusive.
    EXPECT_EQ(latch.heldUntil(kHost, kRetryAfterNow + 119), kRetryAfterNow + 120);
    EXPECT_FALSE(latch.heldUntil("https://www.googleapis.com:443", kRetryAfterNow + 1));
    EXPECT_FALSE(latch.heldUntil(kHost, kRetryAfterNow + 120));
    EXPECT_EQ(log.messages("network"),
              std::vector<std::string>{"rate limit: https://www.youtube.com:443 answered 429 — requests to it held "
                                       "for 120 s"});
}

// A hold of 600 at t ends at t+600. The 10 sent at t+1 would end at t+11, so it is ignored, while
// the 900 sent at t+100 ends at t+1000, later, so it replaces the old end.
TEST(RetryAfterLatch, AShorterAnswerNeverShortensAStandingHold) {
    RetryAfterLatch latch;
    latch.recordTooManyRequests(kHost, "600", kRetryAfterNow);
    latch.recordTooManyRequests(kHost, "10", kRetryAfterNow + 1);
    EXPECT_EQ(latch.heldUntil(kHost, kRetryAfterNow + 100), kRetryAfterNow + 600);
    latch.recordTooManyRequests(kHost, "900", kRetryAfterNow + 100);
    EXPECT_EQ(latch.heldUntil(kHost, kRetryAfterNow + 100), kRetryAfterNow + 1000);
}

TEST(RetryAfterLatch, NothingToWaitForHoldsNothing) {
    RetryAfterLatch latch;
    // Zero seconds and a date already past both give a hold of 0, which stores nothing.
    latch.recordTooManyRequests(kHost, "0", kRetryAfterNow);
    latch.recordTooManyRequests(kHost, "Wed, 21 Oct 2015 07:00:00 GMT", kRetryAfterNow);
    EXPECT_FALSE(latch.heldUntil(kHost, kRetryAfterNow));
}

TEST(RetryAfterLatch, AClockThatWentBackDropsTheHold) {
    RetryAfterLatch latch;
    latch.recordTooManyRequests(kHost, "3600", kRetryAfterNow);
    EXPECT_TRUE(latch.heldUntil(kHost, kRetryAfterNow));
    // An hour and more ahead of the clock: no answer asked for that.
    EXPECT_FALSE(latch.heldUntil(kHost, kRetryAfterNow - 60));
    EXPECT_FALSE(latch.heldUntil(kHost, kRetryAfterNow));
}
