#include <gtest/gtest.h>

#include <string>

#include "TelvaneCore/Alerts/ToastDwell.h"
#include "TelvaneCore/Alerts/ToastIdentity.h"
#include "TelvaneCore/Alerts/ToastSlide.h"

#include "GeometryPrinters.h"

namespace telvane {
namespace {

TEST(ToastIdentity, Keys) {
    struct Case {
        std::optional<std::string> videoId;
        StreamPhase phase;
        std::optional<std::string> note;
        std::string key;
    };
    const Case cases[] = {
        {"abcdef123", StreamPhase::live, std::nullopt, "video:abcdef123#live"},
        {"abcdef123", StreamPhase::upcoming, std::nullopt, "video:abcdef123#upcoming"},
        {"abcdef123", StreamPhase::ended, "", "video:abcdef123#ended"},
        {"abcdef123", StreamPhase::live, "one note", "video:abcdef123#live#note"},
        {"abcdef123", StreamPhase::live, "another", "video:abcdef123#live#note"},
        {"", StreamPhase::offline, std::nullopt, "channel:somechan#offline"},
        {std::nullopt, StreamPhase::live, std::nullopt, "channel:somechan#live"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToastIdentity::key(c.videoId, "somechan", c.phase, c.note), c.key);
}

TEST(ToastDwell, Seconds) {
    struct Case {
        int autoDismiss;
        int waiting;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        {15, 0, 15.0}, {15, 3, 15.0}, {0, 2, 6.0}, {0, 0, std::nullopt}, {-5, 0, std::nullopt}, {-5, 1, 6.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToastDwell::seconds(c.autoDismiss, c.waiting, ToastDwell::queuedSeconds), c.seconds)
            << c.autoDismiss << "/" << c.waiting;
    }
}

TEST(ToastSlide, MotionByCorner) {
    using ToastSlide::Direction;
    EXPECT_EQ(ToastSlide::seconds(Direction::enter), 0.34);
    EXPECT_EQ(ToastSlide::seconds(Direction::exit), 0.26);
    EXPECT_EQ(ToastSlide::controlPoints(Direction::enter), (ToastSlide::ControlPoints{0.16f, 1, 0.3f, 1}));
    EXPECT_EQ(ToastSlide::controlPoints(Direction::exit), (ToastSlide::ControlPoints{0.7f, 0, 0.84f, 0}));
    struct Case {
        ScreenCorner corner;
        Point launch;
    };
    const Case cases[] = {
        {ScreenCorner::topLeft, {90, 200}},
        {ScreenCorner::topRight, {110, 200}},
        {ScreenCorner::bottomLeft, {90, 200}},
        {ScreenCorner::bottomRight, {110, 200}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToastSlide::launchOrigin({100, 200}, c.corner), c.launch) << textOf(c.corner);
        EXPECT_EQ(ToastSlide::offset(c.corner).height, 0);
    }
}

}  // namespace
}  // namespace telvane
