/*
 * Tests the rule that decides whether an input event over the promo banner is swallowed and
 * whether it steps the carousel. Arrow keys step only in the key banner window with the pointer
 * over the banner and no text editing or command modifier. Scrolls build up in a PromoSwipe that
 * is carried across calls, so a horizontal swipe steps once per gesture. Events the rule passes
 * through must leave that state unchanged.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Promo/PromoInputRule.h"

using namespace telvane;

namespace {

using InputEvent = PromoInputRule::Event;
using InputDecision = PromoInputRule::Decision;

// An arrow key in the key window with the pointer on the banner.
InputEvent arrow(InputEvent::Key key) {
    InputEvent e;
    e.kind = InputEvent::Kind::keyDown;
    e.bannerWindow = true;
    e.windowIsKey = true;
    e.overBanner = true;
    e.key = key;
    return e;
}

// The scroll is marked inverted and never sets windowIsKey, so scrolls are judged without the
// key-window condition.
InputEvent scroll(double dx, double dy, PromoSwipe::Phase phase, double time, bool precise = true) {
    InputEvent e;
    e.kind = InputEvent::Kind::scroll;
    e.bannerWindow = true;
    e.overBanner = true;
    e.dx = dx;
    e.dy = dy;
    e.precise = precise;
    e.inverted = true;
    e.phase = phase;
    e.time = time;
    return e;
}

}  // namespace

TEST(PromoInputRule, Keys) {
    // A default Decision neither swallows the event nor steps.
    const InputDecision through{};
    struct Case {
        const char* label;
        InputEvent event;
        InputDecision want;
    };
    std::vector<Case> cases{
        {"right arrow", arrow(InputEvent::Key::right), {true, 1}},
        {"left arrow", arrow(InputEvent::Key::left), {true, -1}},
        {"another key", arrow(InputEvent::Key::other), through},
    };
    // Takes a right arrow that would step and spoils one condition, expecting it to pass through.
    const auto with = [](const char* label, auto change) {
        InputEvent e = arrow(InputEvent::Key::right);
        change(e);
        return Case{label, e, InputDecision{}};
    };
    cases.push_back(with("pointer elsewhere", [](InputEvent& e) { e.overBanner = false; }));
    cases.push_back(with("window not key", [](InputEvent& e) { e.windowIsKey = false; }));
    cases.push_back(with("text being edited", [](InputEvent& e) { e.editingText = true; }));
    cases.push_back(with("command modifier", [](InputEvent& e) { e.commandModifier = true; }));
    cases.push_back(with("another window", [](InputEvent& e) { e.bannerWindow = false; }));
    cases.push_back(with("not a key or scroll", [](InputEvent& e) { e.kind = InputEvent::Kind::other; }));
    for (const Case& c : cases) {
        PromoSwipe swipe;
        EXPECT_EQ(PromoInputRule::decide(c.event, swipe), c.want) << c.label;
        // Keys never touch the swipe state.
        EXPECT_EQ(swipe, PromoSwipe()) << c.label;
    }
}

TEST(PromoInputRule, AHorizontalSwipeStepsOnceAndSwallowsTheRest) {
    using P = PromoSwipe::Phase;
    PromoSwipe swipe;
    std::vector<InputDecision> got;
    got.push_back(PromoInputRule::decide(scroll(-5, 0, P::began, 0.00), swipe));
    for (int i = 1; i <= 5; ++i) got.push_back(PromoInputRule::decide(scroll(-5, 0, P::changed, i * 0.01), swipe));
    got.push_back(PromoInputRule::decide(scroll(0, 0, P::ended, 0.07), swipe));
    // The travel adds up to -5, -10, -15, -20 and -25, and the single +1 step comes at the fifth
    // event. Every event of the gesture is swallowed.
    const std::vector<InputDecision> want{
        {true, std::nullopt}, {true, std::nullopt}, {true, std::nullopt}, {true, std::nullopt}, {true, 1},
        {true, std::nullopt}, {true, std::nullopt}};
    EXPECT_EQ(got, want);
}

TEST(PromoInputRule, ScrollsThatAreNotTheBannersGoThrough) {
    using P = PromoSwipe::Phase;
    PromoSwipe swipe;
    // Vertical: the list beneath scrolls.
    EXPECT_EQ(PromoInputRule::decide(scroll(1, -8, P::began, 0), swipe), InputDecision{});
    // A gesture that began mostly vertical stays passed through, even when a later event is
    // strongly horizontal.
    EXPECT_EQ(PromoInputRule::decide(scroll(-30, -8, P::changed, 0.01), swipe), InputDecision{});
    // Off the banner, a horizontal wheel turn is not looked at.
    PromoSwipe untouched;
    InputEvent off = scroll(-1, 0, P::none, 1, /*precise=*/false);
    off.overBanner = false;
    EXPECT_EQ(PromoInputRule::decide(off, untouched), InputDecision{});
    EXPECT_EQ(untouched, PromoSwipe());
    // A window that is not key still takes a swipe over the banner.
    InputEvent wheel = scroll(-1, 0, P::none, 2, /*precise=*/false);
    // An imprecise wheel event with no phase steps at once.
    EXPECT_EQ(PromoInputRule::decide(wheel, untouched), (InputDecision{true, 1}));
}
