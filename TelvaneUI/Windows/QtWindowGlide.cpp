/*
 * Connects WindowGlide to Qt. WidgetGlideWindow moves a widget through Screens conversions.
 * GlideLink drives one WindowGlide from a precise timer at the screen's refresh interval. run()
 * joins a glide started earlier in the same event loop pass through sharedLink, or else makes a
 * new link; a zero-delay timer then forgets that link so the next pass begins afresh. A link stops
 * its timer and deletes itself when its glide calls stop.
 */
#include "TelvaneUI/Windows/QtWindowGlide.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <cmath>

#include "TelvaneUI/Support/Screens.h"

namespace telvane {

Rect WidgetGlideWindow::frame() const {
    // A deleted widget reports an empty frame and a scale of 1, and the setters do nothing.
    if (!widget_) return {};
    return Screens::fromQt(Screens::space(), widget_->geometry());
}

double WidgetGlideWindow::scale() const { return widget_ ? widget_->devicePixelRatioF() : 1.0; }

void WidgetGlideWindow::setFrame(const Rect& frame) {
    if (widget_) widget_->setGeometry(Screens::toQt(Screens::space(), frame));
}

void WidgetGlideWindow::setOrigin(Point origin) {
    if (!widget_) return;
    // Keeps the current size and moves only the origin, converted to a Qt window position.
    widget_->move(Screens::windowPosition(Screens::space(), Rect::at(origin, frame().size())));
}

namespace {

// One glide's display link. It keeps its glide alive while it runs and
// deletes itself when the glide stops.
class GlideLink final : public QObject {
public:
    explicit GlideLink(const QScreen& screen) {
        const double rate = screen.refreshRate();
        // Rates below 10 Hz fall back to 60 Hz. A 144 Hz screen gives about 0.00694 s, which the
        // timer rounds to 7 ms.
        interval_ = 1.0 / (rate >= 10 ? rate : 60.0);
        glide_ = std::make_shared<WindowGlide>(WindowGlide::Link{
            .stop = [self = QPointer<GlideLink>(this)] {
                if (self) self->stop();
            },
            .post = [](std::function<void()> work) {
                // post defers the work to a later pass of the event loop, on the application
                // object.
                QTimer::singleShot(0, qApp, std::move(work));
            },
        });
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(static_cast<int>(std::lround(interval_ * 1000)));
        connect(&timer_, &QTimer::timeout, this, [this] {
            const double now = static_cast<double>(clock_.nsecsElapsed()) / 1e9;
            auto keep = glide_;  // the step may stop the link
            // The time is seconds since the link started, and the second argument is one interval
            // later, when the next frame is due.
            keep->step(now, now + interval_);
        });
        clock_.start();
        timer_.start();
    }

    const std::shared_ptr<WindowGlide>& glide() const { return glide_; }

private:
    void stop();

    std::shared_ptr<WindowGlide> glide_;
    QTimer timer_;
    QElapsedTimer clock_;
    double interval_ = 1.0 / 60;
};

// The glide of the current pass of the event loop.
QPointer<GlideLink> sharedLink;

void GlideLink::stop() {
    timer_.stop();
    // Clearing sharedLink makes the next run() build a fresh link.
    if (sharedLink == this) sharedLink = nullptr;
    deleteLater();
}

}  // namespace

namespace QtWindowGlide {

std::optional<WindowGlide::Ticket> run(const std::shared_ptr<GlideWindow>& window, QWidget* widget, const Rect& to,
                                       PipChatSlide::Direction direction, std::function<void()> done) {
    QScreen* screen = widget ? widget->screen() : nullptr;
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return std::nullopt;
    // A stopped glide is not joined, so a new link is made even within the same pass.
    if (!sharedLink || sharedLink->glide()->stopped()) {
        auto* link = new GlideLink(*screen);
        sharedLink = link;
        // The next pass starts a glide of its own.
        QTimer::singleShot(0, link, [link] {
            if (sharedLink == link) sharedLink = nullptr;
        });
    }
    // Every slide started in this pass is added to the same glide and gets back its own ticket.
    return sharedLink->glide()->add(window, to, direction, std::move(done));
}

}  // namespace QtWindowGlide

}  // namespace telvane
