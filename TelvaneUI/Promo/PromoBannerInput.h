#pragma once

#include <functional>

#include <QCursor>
#include <QObject>
#include <QRect>

#include "TelvaneCore/Promo/PromoInputRule.h"
#include "TelvaneCore/Promo/PromoSwipe.h"

class QKeyEvent;
class QQuickWidget;
class QWheelEvent;

namespace telvane {

// The banner's keys and swipes: watches the panel's view for key presses
// and wheel events, asks PromoInputRule whether each is the banner's, hands
// a step to `onStep` and swallows what the banner takes. Vertical scrolling
// and keys meant for a text field go on untouched.
class PromoBannerInput : public QObject {
    Q_OBJECT

public:
    // `banner`: where the banner is in the view, empty while none shows.
    PromoBannerInput(QQuickWidget* view, std::function<QRect()> banner, QObject* parent = nullptr);

    std::function<void(int step)> onStep;
    // The pointer in global coordinates; the mouse by default.
    std::function<QPoint()> pointer = [] { return QCursor::pos(); };

    // The rule's view of an event sent to the panel.
    PromoInputRule::Event keyEvent(const QKeyEvent& event) const;
    PromoInputRule::Event wheelEvent(const QWheelEvent& event) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QQuickWidget* view_;
    std::function<QRect()> banner_;
    PromoSwipe swipe_;
};

}  // namespace telvane
