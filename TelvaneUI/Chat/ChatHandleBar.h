#pragma once

#include <QPointer>
#include <QString>

#include <functional>

#include "TelvaneCore/Model/PipChatDock.h"
#include "TelvaneCore/Tray/ThemePalette.h"
#include "TelvaneUI/Windows/ChildPanel.h"

namespace telvane {

class ChatHandleBarView;

// The child panel beside a player that holds its chat's handle strip. It
// passes the strip's reports on; the drawer controller places or slides it
// (at PipChatHandle::barFrame), tells it the side, the mode, whether the
// chat is out and whether it is available, and acts on the reports.
class ChatHandleBar final : public ChildPanel {
public:
    std::function<void()> onClick;
    std::function<void()> onDragBegan;
    std::function<void(double travel)> onDragChanged;
    std::function<void(double travel, double velocity)> onDragEnded;

    // Makes the strip and its window above `player` once; later only sets
    // the side and places it.
    void show(QWidget* player, PipChatDock::Side side, const Rect& frame, const ThemePalette& palette);
    void setSide(PipChatDock::Side side);
    void setMode(PipChatDock::Mode mode);
    void setChatOpen(bool open);
    // `help` is the tool tip while unavailable.
    void setAvailable(bool available, const QString& help);
    void setPalette(const ThemePalette& palette);

    ChatHandleBarView* view() const { return view_; }

protected:
    void willTearDown() override;

private:
    QPointer<ChatHandleBarView> view_;
};

}  // namespace telvane
