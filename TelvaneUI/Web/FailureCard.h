#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "TelvaneCore/Player/PlaybackFailure.h"
#include "TelvaneCore/Tray/ThemePalette.h"

class QLabel;
class QPushButton;

namespace telvane {

// The card over a window's video when playback failed: the failure's symbol,
// headline and explanation (PlaybackFailureClassifier::copy), "Try again"
// and, where it helps and the video has an address, a button that opens it
// on the site. Blank and see-through without a failure. It only draws and
// reports the two clicks; the session shows and hides it. Every window whose
// web view the engine cannot make shows the same card, so each says the same.
class FailureCard final : public QWidget {
    Q_OBJECT

public:
    FailureCard(const ThemePalette& palette, QWidget* parent);

    std::function<void()> onRetry;
    std::function<void()> onWatch;

    // `savedCopy`: the window plays a saved copy, which the texts speak of.
    void setFailure(std::optional<PlaybackFailure> failure, bool hasWatchURL, bool savedCopy = false);
    void setPalette(const ThemePalette& palette);
    std::optional<PlaybackFailure> failure() const { return failure_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    ThemePalette palette_;
    std::optional<PlaybackFailure> failure_;
    bool hasWatchURL_ = false;
    bool savedCopy_ = false;
    QWidget* card_ = nullptr;
    QLabel* symbol_ = nullptr;
    QLabel* headline_ = nullptr;
    QLabel* detail_ = nullptr;
    QPushButton* retry_ = nullptr;
    QPushButton* watch_ = nullptr;
};

}  // namespace telvane
