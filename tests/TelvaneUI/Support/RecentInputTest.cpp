/*
 * Checks RecentInput's application-wide watch: a right-button release does not count as an act,
 * while a left-button release and a key press do, and the key press's time reads back as under a
 * second ago.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "TelvaneUI/Support/RecentInput.h"

namespace telvane {
namespace {

// Sends a release with no buttons held afterwards; the release alone is what the watch sees here.
void sendRelease(QWidget& target, Qt::MouseButton button) {
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &release);
}

TEST(RecentInput, ALeftClickOrAKeyPressCountsAsTheViewersAct) {
    QWidget target;
    RecentInput::watch();
    RecentInput::watch();  // a second watch adds nothing
    ASSERT_FALSE(RecentInput::secondsSinceClickOrKey()) << "nothing happened yet";
    sendRelease(target, Qt::RightButton);
    EXPECT_FALSE(RecentInput::secondsSinceClickOrKey()) << "a right click is no act";
    EXPECT_FALSE(RecentInput::userJustActed());
    sendRelease(target, Qt::LeftButton);
    // A left release counts as just acting.
    EXPECT_TRUE(RecentInput::userJustActed());

    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&target, &press);
    ASSERT_TRUE(RecentInput::secondsSinceClickOrKey());
    // The key press was just sent, so the elapsed time is under a second.
    EXPECT_LT(*RecentInput::secondsSinceClickOrKey(), 1.0);
}

}  // namespace
}  // namespace telvane
