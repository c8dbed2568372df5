#pragma once

#include <QAbstractButton>
#include <QImage>

#include "TelvaneCore/Onboarding/ChannelsPageState.h"
#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

// One tickable row of the channels page: the tick, the avatar (a picture or
// initials on a disc), the title and handle, and "Following" for a channel
// already followed, which cannot be pressed. It keeps nothing: the page sets
// the item on every redraw, and a press (click or space) only emits.
class ChannelChoiceRow : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int rowHeight = 44;

    explicit ChannelChoiceRow(QWidget* parent = nullptr);

    void setItem(const ChannelChoiceItem& item);
    const ChannelChoiceItem& item() const { return item_; }
    // A picture for the avatar; a null one shows the initials.
    void setAvatar(const QImage& picture);
    void applyPalette(const ThemePalette& palette);
    QSize sizeHint() const override { return {400, rowHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChannelChoiceItem item_;
    QImage avatar_;
    ThemePalette palette_;
};

}  // namespace telvane
