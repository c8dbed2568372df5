/*
 * Checks BadgeCadence::secondsUntilChange, the wait before a badge built from start times next
 * changes, which is capped at 60 seconds. Offsets are start minus now, so negative ones lie in the
 * past.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TelvaneCore/Model/BadgeCadence.h"

namespace telvane {
namespace {

TEST(BadgeCadence, SecondsUntilChange) {
    const Date now{1000};
    struct Case {
        std::vector<double> offsets;  // start minus now
        double seconds;
    };
    // With several starts the soonest change wins: 30.4 alone gives 0.42 and -125.3 alone gives
    // 54.72, so the pair gives 0.42. No starts gives the 60-second cap.
    const Case cases[] = {
        {{}, 60},
        {{125.3}, 5.32},
        {{30.4}, 0.42},
        {{120}, 0.02},
        {{-125.3}, 54.72},
        {{0}, 60},  // 60.02 capped
        {{30.4, -125.3}, 0.42},
    };
    for (const auto& c : cases) {
        std::vector<Date> starts;
        for (const double offset : c.offsets) starts.push_back(Date{now.secondsSinceReferenceDate + offset});
        EXPECT_NEAR(BadgeCadence::secondsUntilChange(starts, now), c.seconds, 1e-9) << c.offsets.size();
    }
}

}  // namespace
}  // namespace telvane
