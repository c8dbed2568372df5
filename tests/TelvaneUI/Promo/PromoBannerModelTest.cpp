/*
 * Tests for the promo banner model: they drive its timed rotation with a fake scheduler, so
 * seconds pass only when a test calls `advance`. The rig's hover and reduced-motion callbacks read
 * fields the test can flip at any moment. Activating the banner arms the first wait. Timed moves
 * leave `manualMoves` alone, while next, step and dot taps each add one. The tests also cover the
 * dot strip's mapping, resets, shorter lists, clicks through to targets and the dot colour for
 * each slide.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Player/FakeScheduler.h"
#include "TelvaneCore/Promo/PromoRotation.h"
#include "TelvaneUI/Promo/PromoBannerModel.h"

using namespace telvane;
using telvane::test::FakeScheduler;

namespace {

// Products p0, p1 and so on, each with only a name, a target link and a colour;
// `PromoRotation::lap` makes the slides from them.
std::vector<PromoSlide> slidesOf(int n) {
    std::vector<PromoItem> items;
    for (int i = 0; i < n; ++i) {
        const std::string id = "p" + std::to_string(i);
        items.push_back({id, "Product " + id, "", "", "", "https://telvane.app/" + id, std::nullopt, "#2B4A7A"});
    }
    return PromoRotation::lap(items);
}

// A shown banner of `n` slides on a clock the test moves.
struct BannerRig {
    FakeScheduler scheduler;
    PromoBannerModel banner{scheduler};
    bool pointerOver = false;
    bool reduced = false;

    explicit BannerRig(int n) {
        banner.pointerOver = [this] { return pointerOver; };
        banner.reduceMotion = [this] { return reduced; };
        banner.setSlides(slidesOf(n));
        // Activation comes last, after the callbacks and slides are set, so the first six-second
        // wait is armed with everything in place.
        banner.setActive(true);
    }
};

}  // namespace

TEST(PromoBannerModel, AdvancesEverySixSecondsAndWrapsAround) {
    BannerRig rig(3);
    rig.scheduler.advance(5.9);
    EXPECT_EQ(rig.banner.shown(), 0);
    rig.scheduler.advance(0.1);
    EXPECT_EQ(rig.banner.shown(), 1);
    EXPECT_TRUE(rig.banner.forward());
    EXPECT_EQ(rig.banner.pushSeconds(), 0.5);
    // Twelve seconds give two more six-second moves, 1 to 2 and then 2 to 0.
    rig.scheduler.advance(12);
    EXPECT_EQ(rig.banner.shown(), 0);
    EXPECT_EQ(rig.banner.rotator().manualMoves, 0);
}

TEST(PromoBannerModel, ReducedMotionWaitsTwelveSecondsAndChangesAtOnce) {
    BannerRig rig(3);
    rig.reduced = true;
    rig.scheduler.advance(6);  // the first wait was armed before the setting changed
    EXPECT_EQ(rig.banner.shown(), 1);
    rig.scheduler.advance(11.9);
    EXPECT_EQ(rig.banner.shown(), 1);
    rig.scheduler.advance(0.1);
    EXPECT_EQ(rig.banner.shown(), 2);
    EXPECT_EQ(rig.banner.pushSeconds(), 0);
}

TEST(PromoBannerModel, AManualMoveStartsAFullWaitAfresh) {
    BannerRig rig(3);
    // Five seconds in, the move to slide 1 is manual. The next automatic move comes 6 seconds
    // after it, at 11 seconds, not at 6.
    rig.scheduler.advance(5);
    rig.banner.next();
    EXPECT_EQ(rig.banner.shown(), 1);
    rig.scheduler.advance(5.9);  // the old wait would have moved at 6 s
    EXPECT_EQ(rig.banner.shown(), 1);
    rig.scheduler.advance(0.1);
    EXPECT_EQ(rig.banner.shown(), 2);

    // Previous from the first slide wraps to the last and travels back.
    rig.banner.step(-1);
    rig.banner.step(-1);
    rig.banner.step(-1);
    EXPECT_EQ(rig.banner.shown(), 2);
    EXPECT_FALSE(rig.banner.forward());
    EXPECT_EQ(rig.banner.rotator().manualMoves, 4);
}

TEST(PromoBannerModel, NoMoveWhileThePointerRestsOnTheBanner) {
    BannerRig rig(3);
    int hovering = 0;
    QObject::connect(&rig.banner, &PromoBannerModel::hoveringChanged, [&] { ++hovering; });
    rig.pointerOver = true;
    rig.scheduler.advance(60);
    EXPECT_EQ(rig.banner.shown(), 0);
    EXPECT_TRUE(rig.banner.hovering());
    // Repeated looks during the 60 seconds emit `hoveringChanged` once, not once per look.
    EXPECT_EQ(hovering, 1);
    // The first look after the pointer left moves on.
    rig.pointerOver = false;
    rig.scheduler.advance(6);
    EXPECT_EQ(rig.banner.shown(), 1);
    EXPECT_FALSE(rig.banner.hovering());
}

TEST(PromoBannerModel, AHiddenPanelOrASingleSlideNeverAdvances) {
    BannerRig hidden(3);
    // Deactivating clears the hover state and cancels the pending wait, so no tick can fire while
    // the panel is hidden.
    hidden.banner.setHovered(true);
    hidden.banner.setActive(false);
    EXPECT_FALSE(hidden.banner.hovering());
    EXPECT_EQ(hidden.scheduler.pending(), 0u);
    hidden.scheduler.advance(30);
    EXPECT_EQ(hidden.banner.shown(), 0);
    // Shown again: the first advance comes a full interval later.
    hidden.banner.setActive(true);
    hidden.scheduler.advance(5.9);
    EXPECT_EQ(hidden.banner.shown(), 0);
    hidden.scheduler.advance(0.1);
    EXPECT_EQ(hidden.banner.shown(), 1);

    // With one slide no wait is armed at all. A next still counts as a manual move but stays on
    // slide 0.
    BannerRig single(1);
    EXPECT_EQ(single.scheduler.pending(), 0u);
    EXPECT_EQ(single.banner.dots(), 1);
    single.banner.next();
    EXPECT_EQ(single.banner.shown(), 0);
    EXPECT_EQ(single.banner.rotator().manualMoves, 1);
}

TEST(PromoBannerModel, DotsStandForRunsOfSlidesAndTapsPickThem) {
    BannerRig rig(10);
    // Ten slides are shown as eight dots, so some dots stand for more than one slide: dot 1 picks
    // slide 2 and dot 7 picks slide 9.
    EXPECT_EQ(rig.banner.dots(), 8);
    EXPECT_EQ(rig.banner.litDot(), 0);
    struct Tap {
        double x;
        int slide;
        int lit;
    };
    // x from the strip's edge: 4 points of padding, then 9 points a dot.
    for (const Tap t : {Tap{4 + 9 * 1 + 2, 2, 1}, Tap{1, 0, 0}, Tap{4 + 9 * 7 + 1, 9, 7}, Tap{200, 9, 7}}) {
        rig.banner.tapDots(t.x);
        EXPECT_EQ(rig.banner.shown(), t.slide) << t.x;
        EXPECT_EQ(rig.banner.litDot(), t.lit) << t.x;
    }
    // Every tap counts as a manual move, including the repeat that lands on slide 9 again.
    EXPECT_EQ(rig.banner.rotator().manualMoves, 4);
}

TEST(PromoBannerModel, AResetStartsAtTheFirstSlide) {
    BannerRig rig(3);
    rig.banner.next();
    rig.banner.next();
    rig.banner.reset();
    EXPECT_EQ(rig.banner.rotator(), PromoRotator());
    // A shorter list keeps the position within it.
    rig.banner.next();
    rig.banner.next();
    // Slide 2 does not exist in a two-slide list, and the expected position is 0.
    rig.banner.setSlides(slidesOf(2));
    EXPECT_EQ(rig.banner.shown(), 0);
}

TEST(PromoBannerModel, ClicksHandTheSlidesTargetsOn) {
    // Item a has a price and a white colour. Item b has no price, and its colour string is not a
    // colour.
    std::vector<PromoItem> items{
        {"a", "A", "", "", "$5", "https://telvane.app/a", std::nullopt, "#FFFFFF"},
        {"b", "B", "", "", "", "https://telvane.app/b", std::nullopt, "zz"},
    };
    FakeScheduler scheduler;
    PromoBannerModel banner(scheduler);
    std::vector<std::string> opened;
    banner.onTarget = [&](const PromoTarget& t) { opened.push_back(t.url); };
    banner.setSlides(PromoRotation::lap(items));
    banner.open(0);
    banner.openPrice(0);
    banner.openPrice(1);  // no price: the body's link
    // An index past the last slide opens nothing, so only three links are recorded.
    banner.open(7);       // no such slide
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://telvane.app/a", "https://telvane.app/a", "https://telvane.app/b"}));
    // Dark dots on a light slide; white on one whose colour does not parse.
    EXPECT_EQ(banner.ink(), QColor::fromRgbF(0.12f, 0.08f, 0.04f));
    banner.next();
    EXPECT_EQ(banner.ink(), QColor(Qt::white));
}
