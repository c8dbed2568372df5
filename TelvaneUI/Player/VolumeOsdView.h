#pragma once

#include <QWidget>

#include <functional>

#include "TelvaneCore/Player/PipVolumeOsd.h"

class QLabel;
class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace telvane {

class PipOverlayButton;

// The volume display over a player window's video and the mute badge in
// its corner. It covers the whole window and never takes a click; what it
// shows and when is the core's PipVolumeOsd, applied here.
class VolumeOsdView final : public QWidget {
    Q_OBJECT

public:
    // Follows `window`'s size from now on.
    explicit VolumeOsdView(QWidget& window);

    std::function<void()> onUnmute;
    // The fade to nothing ended.
    std::function<void()> onFadedOut;

    void apply(const PipVolumeOsd::View& view);
    QLabel* label() const { return label_; }
    PipOverlayButton* muteBadge() const { return muteBadge_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut();

    QLabel* label_ = nullptr;
    PipOverlayButton* muteBadge_ = nullptr;
    QGraphicsOpacityEffect* opacity_ = nullptr;
    QVariantAnimation* fade_ = nullptr;
    int characters_ = 0;
};

}  // namespace telvane
