/*
 * Tests PromoSwipe, which turns scroll events into banner steps. Each event brings its deltas,
 * precision, scrolling setting, phase and time. The outcome passes the event on to the page,
 * swallows it, or swallows it with a step of +1 or -1. One PromoSwipe keeps the locked axis, the
 * travel so far and whether it has stepped, across a gesture until its momentum ends. play() feeds
 * event lists and checks each outcome.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Promo/PromoSwipe.h"

using namespace telvane;

namespace {

using Phase = PromoSwipe::Phase;
using Outcome = PromoSwipe::Outcome;

// One input event and its expected outcome; precise and inverted default to a trackpad with
// natural scrolling.
struct Event {
    double dx;
    double dy;
    Phase phase;
    double time;
    Outcome expected;
    bool precise = true;
    bool inverted = true;
};

// pass lets the page scroll, consume() swallows without a step, and consume(1) or consume(-1) also
// steps to the next or previous slide.
const Outcome pass = Outcome::pass();
const Outcome swallow = Outcome::consume();
const Outcome next = Outcome::consume(1);
const Outcome previous = Outcome::consume(-1);

// The swipe is taken by value, so each play() call starts fresh and the events in one call share
// its state.
void play(const char* label, const std::vector<Event>& events, PromoSwipe swipe = PromoSwipe()) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        EXPECT_EQ(swipe.feed(e.dx, e.dy, e.precise, e.inverted, e.phase, e.time), e.expected)
            << label << ", event " << i;
    }
}

// A precise swipe of -5 per event; the fifth reaches the threshold.
std::vector<Event> swipeLeft(bool inverted, double start) {
    std::vector<Event> events;
    events.push_back({-5, 0, Phase::began, start, swallow, true, inverted});
    for (int i = 1; i < 4; ++i) events.push_back({-5, 0, Phase::changed, start + i * 0.01, swallow, true, inverted});
    // Travel reaches -25, past 24; with natural scrolling a left swipe is next, otherwise
    // previous, since fingerTravel flips the sign.
    events.push_back({-5, 0, Phase::changed, start + 0.04, inverted ? next : previous, true, inverted});
    // After the step, more travel, the end and the momentum are all swallowed without another
    // step.
    events.push_back({-40, 0, Phase::changed, start + 0.05, swallow, true, inverted});
    events.push_back({0, 0, Phase::ended, start + 0.06, swallow, true, inverted});
    events.push_back({-30, 0, Phase::momentum, start + 0.07, swallow, true, inverted});
    events.push_back({0, 0, Phase::momentumEnded, start + 0.08, swallow, true, inverted});
    return events;
}

}  // namespace

TEST(PromoSwipe, OneStepPerHorizontalGesture) {
    auto natural = swipeLeft(true, 0);
    // This swipe starts after the first one's momentum ended, so it steps again.
    const auto again = swipeLeft(true, 0.1);
    natural.insert(natural.end(), again.begin(), again.end());
    play("natural scrolling, twice", natural);
    play("scrolling not inverted", swipeLeft(false, 0));
}

TEST(PromoSwipe, Thresholds) {
    // A travel of exactly 24 steps; dy of 1 still locks horizontal because |dx| is larger.
    play("exactly 24", {{-12, 1, Phase::began, 0, swallow}, {-12, 0, Phase::changed, 0.01, next}});
    play("23.9 is short", {{-12, 1, Phase::began, 0, swallow}, {-11.9, 0, Phase::changed, 0.01, swallow}});
    play("rightward", {{30, 0, Phase::began, 0, previous}});
    // A coarse event with no phase steps at once, however small.
    play("a coarse line at once", {{-1, 0, Phase::none, 0, next, false, true}});
    // Travel is signed and summed: -20 + 10 - 14 = -24, which reaches the threshold.
    play("travel adds up both ways", {{-20, 0, Phase::began, 0, swallow},
                                      {10, 0, Phase::changed, 0.01, swallow},
                                      {-14, 0, Phase::changed, 0.02, next}});
}

TEST(PromoSwipe, VerticalScrollingPassesWhole) {
    // The first moving event locks the axis: |dy| 5 beats |dx| 1, so all passes, even later
    // horizontal travel, until the momentum ends.
    play("vertical", {{1, -5, Phase::began, 0, pass},
                      {-30, -5, Phase::changed, 0.01, pass},
                      {0, 0, Phase::ended, 0.02, pass},
                      {-30, 2, Phase::momentum, 0.03, pass},
                      {0, 0, Phase::momentumEnded, 0.04, pass},
                      // Reset: the next horizontal gesture decides afresh.
                      {-30, 0, Phase::changed, 0.05, next}});
    // Equal magnitudes lock vertical.
    play("equal magnitudes lock vertical", {{-5, 5, Phase::began, 0, pass}, {-30, 0, Phase::changed, 0.01, pass}});
}

TEST(PromoSwipe, UndecidedAxis) {
    // A began with no movement leaves the axis open for the next change.
    play("a resting began then a moving change", {{0, 0, Phase::began, 0, pass}, {-30, 0, Phase::changed, 0.01, next}});
    // Momentum alone never locks an axis, so it passes.
    play("momentum never picks an axis", {{-30, 0, Phase::momentum, 0, pass},
                                          {-30, 0, Phase::momentumEnded, 0.01, pass},
                                          {-30, 0, Phase::changed, 0.02, next}});
    // Momentum 0.5 seconds after the last event is not joined to the stepped gesture and passes.
    play("momentum after silence", {{-30, 0, Phase::began, 0, next},
                                    {-30, 0, Phase::momentum, 0.5, pass},
                                    {0, 0, Phase::momentumEnded, 0.6, pass}});
}

TEST(PromoSwipe, MomentumBeforeTheThresholdIsSwallowedWithoutTravel) {
    // The momentum's -100 would pass the threshold if counted; it is swallowed and adds nothing.
    play("momentum adds nothing", {{-10, 0, Phase::began, 0, swallow},
                                   {-100, 0, Phase::momentum, 0.01, swallow},
                                   {0, 0, Phase::momentumEnded, 0.02, swallow},
                                   // Reset by the momentum's end: travel starts from zero.
                                   {-20, 0, Phase::changed, 0.03, swallow}});
}

TEST(PromoSwipe, WheelRunsStepOncePerPause) {
    const auto wheel = [](double time, Outcome expected) {
        return Event{-1, 0, Phase::none, time, expected, false, true};
    };
    // Clicks 0.1 seconds apart form one run that steps once; a 0.4 second gap starts a new run.
    play("wheel", {wheel(0, next), wheel(0.1, swallow), wheel(0.2, swallow), wheel(0.3, swallow), wheel(0.7, next),
                   wheel(0.8, swallow)});
    play("vertical wheel", {{0, -1, Phase::none, 0, pass, false, true}, {0, -1, Phase::none, 0.1, pass, false, true}});
}

TEST(PromoSwipe, FingerTravelFollowsTheScrollingSetting) {
    EXPECT_EQ(PromoSwipe::fingerTravel(5, true), 5);
    // Finger travel is dx with inverted scrolling and -dx otherwise.
    EXPECT_EQ(PromoSwipe::fingerTravel(5, false), -5);
    PromoSwipe a;
    PromoSwipe b;
    EXPECT_EQ(a, b);
    (void)a.feed(-5, 0, true, true, Phase::began, 0);
    // Feeding one event changes the state, and equality sees it.
    EXPECT_NE(a, b);
}
