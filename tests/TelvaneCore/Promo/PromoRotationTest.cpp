/*
 * Tests the pure functions of PromoRotation and the slides and targets built from items. It covers
 * one slide per item in feed order, when a slide has a call-to-action target, and the fixed timing
 * and height values for each flag. It also covers when the banner folds and how a slide count and
 * position map onto at most eight pager dots.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Promo/PromoRotation.h"

using namespace telvane;

namespace {

// The name and URL come from the id; the price defaults to empty, which decides whether the slide
// has a call-to-action target.
PromoItem product(std::string id, std::string price = "") {
    return PromoItem{id, "Name " + id, "", "", std::move(price), "https://telvane.app/" + id, std::nullopt, "#000000"};
}

}  // namespace

TEST(PromoRotation, ALapIsOneSlidePerProductInFeedOrder) {
    const std::vector<PromoItem> items{product("c"), product("a"), product("b")};
    const auto lap = PromoRotation::lap(items);
    ASSERT_EQ(lap.size(), 3u);
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(lap[i], PromoSlide::product(items[i]));
    EXPECT_TRUE(PromoRotation::lap({}).empty());
}

TEST(PromoRotation, SlideTargets) {
    const auto free = PromoSlide::product(product("free"));
    EXPECT_EQ(free.bodyTarget(), PromoTarget::link("https://telvane.app/free"));
    // Without a price there is no call-to-action target; with one, it points where the body does.
    EXPECT_EQ(free.ctaTarget(), std::nullopt);
    const auto priced = PromoSlide::product(product("priced", "$9"));
    EXPECT_EQ(priced.ctaTarget(), priced.bodyTarget());
    EXPECT_NE(PromoTarget::link("https://telvane.app/a"), PromoTarget::link("https://telvane.app/b"));
    // Items that differ only in price give unequal slides.
    EXPECT_NE(PromoSlide::product(product("a")), PromoSlide::product(product("a", "$1")));
}

TEST(PromoRotation, TimingHeightAndFolding) {
    EXPECT_EQ(PromoRotation::interval(false), 6);
    EXPECT_EQ(PromoRotation::interval(true), 12);
    EXPECT_EQ(PromoRotation::pushSeconds(false), 0.5);
    EXPECT_EQ(PromoRotation::pushSeconds(true), 0);

    EXPECT_EQ(PromoRotation::height(false, true), 0);
    EXPECT_EQ(PromoRotation::height(false, false), 0);
    EXPECT_EQ(PromoRotation::height(true, true), 24);
    // Height is 0 whenever the first flag is false.
    EXPECT_EQ(PromoRotation::height(true, false), 100);

    for (const bool overflows : {false, true}) {
        for (const bool revealed : {false, true}) {
            EXPECT_TRUE(PromoRotation::folded(true, overflows, revealed));
            // With the first flag set the banner is always folded; otherwise it folds only when it
            // overflows and is not revealed.
            EXPECT_EQ(PromoRotation::folded(false, overflows, revealed), overflows && !revealed);
        }
    }
}

TEST(PromoRotation, Pager) {
    struct Case {
        int slides;
        int current;
        PromoRotation::Pager expected;
    };
    // Dots are the slide count clamped to 0..8, and lit is nullopt with no slides. The position
    // wraps into range first: -1 of 10 is 9, -4 of 3 is 2, 7 of 5 is 2.
    const Case cases[] = {
        {0, 3, {0, std::nullopt}}, {-2, 0, {0, std::nullopt}}, {1, 5, {1, 0}},  {5, 7, {5, 2}},
        {10, 9, {8, 7}},           {10, -1, {8, 7}},           {16, 3, {8, 1}}, {8, 7, {8, 7}},
        {3, -4, {3, 2}},
    };
    for (const auto& c : cases) {
        const auto pager = PromoRotation::pager(c.slides, c.current);
        EXPECT_EQ(pager.dots, c.expected.dots) << c.slides << "/" << c.current;
        EXPECT_EQ(pager.lit, c.expected.lit) << c.slides << "/" << c.current;
    }
    // With 10 slides on 8 dots, lit equals position times 8 over 10 rounded down: position 6 gives
    // 4.8, so dot 4.
    const int litForTen[] = {0, 0, 1, 2, 3, 4, 4, 5, 6, 7};
    for (int position = 0; position < 10; ++position) {
        EXPECT_EQ(PromoRotation::pager(10, position).lit, litForTen[position]) << position;
    }
}
