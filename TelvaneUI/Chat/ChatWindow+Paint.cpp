// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Chat/ChatWindow.h"

#include "TelvaneUI/Windows/FadeCover.h"

namespace telvane {

namespace {

// The platform's ease-out curve (x1, y1, x2, y2).
constexpr std::array<double, 4> paintedFadeCurve{0.0, 0.0, 0.58, 1.0};

}  // namespace

void ChatWindow::holdForPaint() {
    if (!scheduler) return;
    paint.begin(scheduler->now());
    // Released by a paint or the end of the wait; gone with the window.
    paintBackstop.arm(scheduler, PipChatSlide::paintBackstopSeconds, [self = QPointer<ChatWindow>(this)] {
        if (self) self->paintBackstopFired();
    });
}

void ChatWindow::chatPainted() {
    const auto step = paint.paint(web != nullptr);
    if (!step.applies) return;
    paintBackstop.cancel();
    if (step.slideOut) {
        logSlideOut("auto");
        step.slideOut();
    } else if (step.fadeIn) {
        fadeContentIn();
    }
}

void ChatWindow::pageLanded() {
    if (mode == PipChatDock::Mode::comments) {
        chatPainted();
        return;
    }
    paint.landed = true;
    if (paint.expired) chatPainted();
}

void ChatWindow::paintBackstopFired() {
    const auto step = paint.backstopFired();
    if (!step.applies) return;
    TelLog::chat().notice("{}", ChatPaintHold::backstopLine(shownId(), paintWaitMilliseconds(), paint.landed,
                                                            static_cast<bool>(step.slideOut)));
    if (step.slideOut) step.slideOut();
    // A page that loaded but never said it painted counts as painted.
    if (step.paintNow) chatPainted();
}

void ChatWindow::takeHeldDrawer() {
    if (!paint.takeHeld()) return;
    TelLog::chat().notice("{}", ChatPaintHold::handPullLine(shownId(), paintWaitMilliseconds()));
}

void ChatWindow::logSlideOut(std::string_view reason) {
    TelLog::chat().notice("{}", ChatPaintHold::slideOutLine(shownId(), reason, paintWaitMilliseconds(), paint.painted));
}

void ChatWindow::fadeContentIn() {
    if (!cover_ || !web) return;
    // Replaces any content fade under way, a delayed one included.
    ++contentFade_;
    cover_->fadeTo(0.0, PipChatSlide::paintedFadeSeconds, paintedFadeCurve);
}

std::int64_t ChatWindow::paintWaitMilliseconds() const {
    return scheduler ? paint.waitMilliseconds(scheduler->now()) : 0;
}

void ChatWindow::endPaintHold() {
    paint.end();
    paintBackstop.cancel();
}

}  // namespace telvane
