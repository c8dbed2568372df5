/*
 * Keeps one audio-only view in a child panel over the player. The first attach creates both; later
 * calls only move and relabel them. Tear-down drops the view pointer so setText becomes a no-op.
 */
#include "TelvaneUI/Player/PipAudioOnlyOverlay.h"

#include "TelvaneUI/Player/AudioOnlyOverlay.h"

namespace telvane {

AudioOnlyOverlay* PipAudioOnlyOverlay::view() const { return view_; }

void PipAudioOnlyOverlay::attach(QWidget* player, const QString& text, const Rect& frame) {
    if (panel()) {
        place(frame);
        setText(text);
        return;
    }
    auto* view = new AudioOnlyOverlay(nullptr);
    view->setText(text);
    view_ = view;
    attachPanel(player, view, frame, true, 1.0);
}

void PipAudioOnlyOverlay::willTearDown() { view_ = nullptr; }

void PipAudioOnlyOverlay::setText(const QString& text) {
    if (view_) view_->setText(text);
}

}  // namespace telvane
