#pragma once

#include <QPointer>
#include <QString>

#include "TelvaneUI/Windows/ChildPanel.h"

namespace telvane {

class AudioOnlyOverlay;

// The audio-only cover as a child window over the player's picture; it lays
// itself out for whatever size it is placed at.
class PipAudioOnlyOverlay final : public ChildPanel {
public:
    // Makes the view and its window over `player` once; later places it and sets the text.
    void attach(QWidget* player, const QString& text, const Rect& frame);
    void setText(const QString& text);

    AudioOnlyOverlay* view() const;

protected:
    void willTearDown() override;

private:
    QPointer<AudioOnlyOverlay> view_;
};

}  // namespace telvane
