#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "TelvaneCore/Player/WindowGlide.h"

namespace telvane {

// A top-level widget as the glide moves it: frames in the rules' space,
// converted once through Screens. A widget that is gone is left alone.
class WidgetGlideWindow final : public GlideWindow {
public:
    explicit WidgetGlideWindow(QWidget* widget) : widget_(widget) {}
    Rect frame() const override;
    double scale() const override;
    void setFrame(const Rect& frame) override;
    void setOrigin(Point origin) override;

private:
    QPointer<QWidget> widget_;
};

// The application's side of WindowGlide: a display link (a precise timer at
// the screen's refresh rate) per glide, and the one glide that every slide
// started in the same pass of the event loop joins.
namespace QtWindowGlide {

// None when there is no screen at all; then the caller animates by other means.
std::optional<WindowGlide::Ticket> run(const std::shared_ptr<GlideWindow>& window, QWidget* widget, const Rect& to,
                                       PipChatSlide::Direction direction, std::function<void()> done);

}  // namespace QtWindowGlide

}  // namespace telvane
