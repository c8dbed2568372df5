#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace telvane {

// An opaque cover over a player's web view: the video is hidden while the
// cover shows and fades in as the cover fades out. The engine's view cannot
// be made translucent itself, so every fade of the video is this cover's.
// It never takes the pointer.
class FadeCover final : public QWidget {
    Q_OBJECT

public:
    explicit FadeCover(QWidget* parent);

    double opacity() const;
    // At once, ending a fade in progress (without its completion).
    void setOpacity(double opacity);
    // Over `seconds` along a cubic curve of control points (x1, y1, x2, y2);
    // `done` runs when the fade ends, not when another fade replaces it.
    void fadeTo(double opacity, double seconds, const std::array<double, 4>& curve, std::function<void()> done = {});
    bool fading() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QGraphicsOpacityEffect* effect_ = nullptr;
    QPointer<QVariantAnimation> animation_;
};

}  // namespace telvane
