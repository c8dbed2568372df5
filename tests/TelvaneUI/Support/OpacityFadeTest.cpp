#include <gtest/gtest.h>

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QWidget>

#include "TelvaneUI/Support/OpacityFade.h"

namespace telvane {
namespace {

// A long fade, so that a step lands where a short one's timer tick may: a hair
// before the end, where an ease-out's value is within a part in 10^12 of it.
constexpr int longFade = 100000;

// A view with an opacity effect standing at `opacity`.
struct FadingView {
    QWidget view;
    QGraphicsOpacityEffect* effect = new QGraphicsOpacityEffect(&view);
    explicit FadingView(double opacity) {
        view.setGraphicsEffect(effect);
        effect->setOpacity(opacity);
    }
};

TEST(OpacityFade, EndsExactlyWhereItIsSentAfterAStepAHairShort) {
    struct Case {
        const char* name;
        double from;
        double to;
    };
    const Case cases[] = {
        {"shown from hidden", 0.0, 1.0},
        {"shown from half way", 0.5, 1.0},
        {"hidden from shown", 1.0, 0.0},
    };
    for (const Case& c : cases) {
        FadingView faded(c.from);
        QGraphicsOpacityEffect* effect = faded.effect;
        OpacityFade fade(effect, nullptr);
        fade.setDuration(longFade);
        fade.setEndValue(c.to);
        fade.setEasingCurve(c.to > c.from ? QEasingCurve::OutCubic : QEasingCurve::InCubic);
        fade.start();
        fade.pause();
        fade.setCurrentTime(longFade / 2);
        EXPECT_NE(effect->opacity(), c.from) << c.name << ": the fade starts where the effect stood";
        fade.setCurrentTime(longFade - 1);
        fade.setCurrentTime(longFade);
        EXPECT_EQ(effect->opacity(), c.to) << c.name;
    }
}

TEST(OpacityFade, AStoppedFadeBeingSetUpLeavesTheEffectAlone) {
    FadingView faded(0.25);
    QGraphicsOpacityEffect* effect = faded.effect;
    OpacityFade fade(effect, nullptr);
    fade.setDuration(200);
    fade.setEndValue(1.0);
    // Run to its end, then made ready again for the other way, as a reused fade is.
    fade.start();
    fade.setCurrentTime(200);
    ASSERT_EQ(effect->opacity(), 1.0);
    effect->setOpacity(0.5);
    fade.setStartValue(0.5);
    fade.setEndValue(0.0);
    EXPECT_EQ(effect->opacity(), 0.5);
}

}  // namespace
}  // namespace telvane
