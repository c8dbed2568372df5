#pragma once

#include <QToolButton>

#include <functional>
#include <string>

namespace telvane {

// A small dark button over the video (arrows, like, mute badge, share):
// takes the first click, forwards the scroll wheel to the volume, and lets
// clicks through to the page while hidden or faded below 5 %.
class PipOverlayButton : public QToolButton {
    Q_OBJECT

public:
    static constexpr double clickThroughAlpha = 0.05;

    explicit PipOverlayButton(QWidget* parent = nullptr);

    // The scroll's vertical delta (up is louder) and whether it is precise.
    std::function<void(double dy, bool precise)> onScroll;
    // The symbol shown; the owner sets it.
    void setSymbol(const std::string& name, int points = 15);
    const std::string& symbolName() const { return symbolName_; }

    double alpha() const { return alpha_; }
    void setAlpha(double alpha);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    std::string symbolName_;
    double alpha_ = 1;
};

// Scroll forwarding shared by the window's input views: the wheel event as
// the volume rules take it.
void forwardScroll(const QWheelEvent& event, const std::function<void(double, bool)>& onScroll);

}  // namespace telvane
