#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "TelvaneCore/Alerts/ToastCard.h"
#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/GroupMode.h"
#include "TelvaneCore/Tray/NameStyle.h"
#include "TelvaneCore/Tray/ThemePalette.h"

class QAbstractButton;

namespace telvane {

// What a toast card reads from the application's shared state: the name
// style, the build time of the current menu, the colour theme.
struct ToastLook {
    NameStyle names = NameStyles::defaultStyle;
    std::optional<Date> scheduleClock;
    ThemePalette palette = ThemePalette::ember;
};

// Fetches a picture and hands it over on the GUI thread (a null image on failure).
using ToastImageLoader = std::function<void(const std::string& url, QObject* context, std::function<void(QImage)>)>;

// The content of one toast: thumbnail, status or upload pill, channel name,
// headline, note, close button and action chips. Decides nothing about when
// it comes or goes: its controls call back.
class ToastView : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> onPlay;                     // may be empty
        std::function<void()> onDismiss;                  // never empty
        std::function<void(const std::string&)> openURL;  // the browser; may be empty
        std::function<void()> onPointerEntered;           // may be empty
    };

    ToastView(ChannelStatus status, GroupMode mode, std::optional<std::string> note, ToastLook look, Actions actions,
              Date now, const ToastImageLoader& loader = {}, QWidget* parent = nullptr);

    const ToastCard& card() const { return card_; }
    Date now() const { return now_; }
    // Whether the card's clock is armed (a countdown is on screen).
    bool clockRuns() const { return clock_.isActive(); }
    // Moves the card's clock to `now` and redraws, as a tick does.
    void tick(Date now);

    // The controls, for keyboard use and tests.
    QAbstractButton* thumbnailButton() const;
    QAbstractButton* closeButton() const;
    QAbstractButton* chip(NotificationAction action) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    void rebuild();
    void layoutControls();
    void updateClock();
    void press(NotificationAction action);

    ChannelStatus status_;
    GroupMode mode_;
    std::optional<std::string> note_;
    ToastLook look_;
    Actions actions_;
    Date now_;
    ToastCard card_;
    QImage thumbnail_;
    QTimer clock_;
    QAbstractButton* thumb_ = nullptr;
    QAbstractButton* close_ = nullptr;
    std::vector<QAbstractButton*> chips_;
};

// The application's picture fetcher over the network.
ToastImageLoader networkImageLoader();

}  // namespace telvane
