/*
 * Checks GroupMode's stored texts and the fixed properties of each mode.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Model/GroupMode.h"

using namespace telvane;

// Text matching is exact and case-sensitive, with no trimming. The stored text for live streams is
// "liveStreams", so "live" is rejected as text and as JSON. JSON that is not a string is rejected
// too.
TEST(GroupMode, StoredTextsAreExact) {
    EXPECT_EQ(enumFromText<GroupMode>("shows"), GroupMode::shows);
    for (const char* text : {"Shows", "episodes", "", "live", "liveStreams "}) {
        EXPECT_EQ(enumFromText<GroupMode>(text), std::nullopt) << text;
    }
    for (auto mode : allCases<GroupMode>()) {
        EXPECT_EQ(enumFromText<GroupMode>(textOf(mode)), mode);
        EXPECT_EQ(decodeJSON<GroupMode>(encodeJSON(mode)), mode);
    }
    EXPECT_FALSE(decodeJSON<GroupMode>(Json("live")));
    EXPECT_FALSE(decodeJSON<GroupMode>(Json(1)));
}

// Of the four modes, shorts alone uses the shorts feed and the vertical aspect, and dailyUploads
// alone has a freshness window. Live streams alone does not follow uploads. Every mode must have a
// non-empty explanation.
TEST(GroupMode, Properties) {
    struct Case {
        GroupMode mode;
        const char* title;
        bool followsUploads, usesShortsFeed, hasFreshnessWindow;
        PipAspect aspect;
    };
    const Case cases[] = {
        {GroupMode::liveStreams, "Live streams", false, false, false, PipAspect::widescreen},
        {GroupMode::dailyUploads, "Daily uploads", true, false, true, PipAspect::widescreen},
        {GroupMode::shows, "Episodes", true, false, false, PipAspect::widescreen},
        {GroupMode::shorts, "Shorts", true, true, false, PipAspect::vertical},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(GroupModes::title(c.mode), c.title);
        EXPECT_EQ(GroupModes::followsUploads(c.mode), c.followsUploads);
        EXPECT_EQ(GroupModes::usesShortsFeed(c.mode), c.usesShortsFeed);
        EXPECT_EQ(GroupModes::hasFreshnessWindow(c.mode), c.hasFreshnessWindow);
        EXPECT_EQ(GroupModes::pipAspect(c.mode), c.aspect);
        EXPECT_FALSE(GroupModes::explanation(c.mode).empty());
    }
    EXPECT_EQ(GroupModes::explanation(GroupMode::liveStreams), "Watches for live and scheduled broadcasts.");
}
