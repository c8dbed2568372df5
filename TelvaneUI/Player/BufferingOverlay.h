#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

#include "TelvaneCore/Player/PipBufferingCovers.h"

class QVariantAnimation;

namespace telvane {

// The buffering overlay of a player window: a widget over the web view that
// draws what its covers machine says (the bouncing bars in their card, the
// black swap cover with "Loading" and the title, the dimmed resume card, the
// blurred still) and animates to it. The session drives the machine; the
// overlay only places itself in the picture area, paints and fades. It never
// takes the pointer.
class BufferingOverlay final : public QWidget {
    Q_OBJECT

public:
    BufferingOverlay(PipScheduler& scheduler, QWidget* parent);
    ~BufferingOverlay() override;

    PipBufferingCovers& covers() { return covers_; }
    // The picture area in the parent: the window less its chrome band.
    void place(const QRect& pictureArea);
    // The made still for `url` (see PlaceholderStill), handed to the machine.
    void setStill(const std::string& url, QImage still);
    // The bars' bounce, in seconds since it began; pictures pin it.
    void setBouncePhase(double seconds);
    // Every fade at its end now: with reduced motion, and for pictures.
    void finishFades();
    // The view was shown or hidden: its window need not stay up while nothing shows.
    std::function<void(bool shown)> onShownChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void applyLook();
    void animate(QVariantAnimation*& animation, double& value, double target, double seconds);
    void paintCard(QPainter& painter);

    PipBufferingCovers covers_;
    QRect area_;
    QImage still_;
    double panelOpacity_ = 0;
    double stillOpacity_ = 0;
    double bouncePhase_ = 0;
    QVariantAnimation* panelFade_ = nullptr;
    QVariantAnimation* stillFade_ = nullptr;
    QVariantAnimation* bounce_ = nullptr;
};

}  // namespace telvane
