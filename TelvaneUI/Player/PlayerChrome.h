#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "TelvaneCore/Player/PipChromeBar.h"
#include "TelvaneCore/Player/PipChromeFace.h"
#include "TelvaneCore/Tray/NameStyle.h"
#include "TelvaneCore/Tray/ThemePalette.h"
#include "TelvaneUI/Player/WindowDragHostingView.h"

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace telvane {

class PlayerState;

// The control bar along the top of a player window: grip, stream-picker
// button, "PiP", the handle, the title, the audience when it fits, and the
// window's buttons. It draws the core's PipChromeFace of the window's state
// and reports each click; what a click does is the session's.
class PlayerChrome final : public WindowDragHostingView {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> toggleStreamPicker;
        std::function<void()> markSeen;
        std::function<void()> toggleAudioOnly;
        std::function<void()> toggleStats;
        std::function<void()> toggleChat;
        std::function<void()> togglePin;
        std::function<void()> close;
    };

    PlayerChrome(const PlayerState& state, Actions actions, QWidget* parent = nullptr);

    void setLook(const ThemePalette& palette, NameStyle names);
    // Redraws from the state; the owner calls it after the state changed.
    void refresh();
    // Why the chat cannot show beside the window now; none while it can.
    void setChatUnavailable(std::optional<std::string> help);
    // The button in a right-hand slot; tests click it.
    QToolButton* button(PipChromeBar::Button which) const;
    const PipChromeFace& face() const { return face_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* makeButton(const char* objectName, std::function<void()> action);
    QWidget* makeRule();
    void setButtonFace(QToolButton* button, const PipChromeFace::ButtonFace& face);
    void rebuild();

    const PlayerState& state_;
    Actions actions_;
    ThemePalette palette_ = ThemePalette::ember;
    NameStyle names_ = NameStyles::defaultStyle;
    PipChromeFace face_;
    std::optional<std::string> chatUnavailable_;
    QHBoxLayout* row_ = nullptr;
    std::map<PipChromeBar::Button, QToolButton*> buttons_;
    double barWidth_ = 0;
};

}  // namespace telvane
