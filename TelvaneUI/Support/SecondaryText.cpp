/*
 * Keeps a widget's text in its palette's placeholder colour. A follower object, parented to the
 * widget, recolours the widget once when it is installed. It recolours it again on each palette
 * change it sees through its event filter.
 */
#include "TelvaneUI/Support/SecondaryText.h"

#include <QEvent>
#include <QObject>
#include <QPalette>
#include <QWidget>

namespace telvane {
namespace {

class SecondaryTextFollower final : public QObject {
public:
    explicit SecondaryTextFollower(QWidget* widget) : QObject(widget), widget_(widget) { apply(); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Setting the palette inside apply() raises another PaletteChange on the same widget, and
        // the applying_ flag keeps that event from entering apply() again. Returning false lets
        // the widget handle the event as usual.
        if (watched == widget_ && event->type() == QEvent::PaletteChange && !applying_) apply();
        return false;
    }

private:
    // The placeholder role is inherited from the parent, so it carries the new theme.
    void apply() {
        applying_ = true;
        QPalette palette = widget_->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::WindowText, palette.color(group, QPalette::PlaceholderText));
            palette.setColor(group, QPalette::Text, palette.color(group, QPalette::PlaceholderText));
        }
        widget_->setPalette(palette);
        applying_ = false;
    }

    QWidget* widget_;
    bool applying_ = false;
};

}  // namespace

void followSecondaryText(QWidget* widget) {
    if (widget == nullptr) return;
    widget->installEventFilter(new SecondaryTextFollower(widget));
}

}  // namespace telvane
