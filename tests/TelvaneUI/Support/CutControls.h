#pragma once

// Finds the controls a window cuts: a visible button, field, stepper, picker
// or label with text that an ancestor (the window's edge, a scroll area's
// viewport, a row too small) does not show whole, or that its layout squeezed
// below the size its text needs. A scroll area that scrolls up and down
// cuts nothing on those edges: what it hides there is one scroll away.

#include <climits>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace telvane::test {

inline bool isCheckedControl(const QWidget* w) {
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
        qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w)) {
        return true;
    }
    const auto* label = qobject_cast<const QLabel*>(w);
    return label != nullptr && !label->text().isEmpty();
}

inline std::string describeControl(const QWidget* w) {
    std::string what = w->metaObject()->className();
    if (!w->objectName().isEmpty()) what += " " + w->objectName().toStdString();
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
    if (const auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
    if (!text.isEmpty()) what += " \u201C" + text.left(40).toStdString() + "\u201D";
    return what;
}

inline std::string describeRect(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// One line per cut control of `window`; none when everything shows whole.
inline std::vector<std::string> cutControls(QWidget& window) {
    std::vector<std::string> cuts;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window || !w->isVisibleTo(&window) || !isCheckedControl(w)) continue;
        // A control's own parts (a stepper's field, a picker's button) are the control's business.
        bool insideControl = false;
        for (QWidget* p = w->parentWidget(); p != nullptr && p != &window; p = p->parentWidget()) {
            insideControl = insideControl || isCheckedControl(p);
        }
        if (insideControl) continue;

        const QRect full(w->mapTo(&window, QPoint(0, 0)), w->size());
        QRect shown = full;
        bool scrolls = false;  // past a viewport that scrolls up and down, only the sides cut
        for (QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
            QRect bounds = p == &window ? window.rect() : QRect(p->mapTo(&window, QPoint(0, 0)), p->size());
            const auto* scroller = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            scrolls = scrolls || (scroller != nullptr && scroller->viewport() == p &&
                                  scroller->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
            if (scrolls) {
                bounds.setTop(INT_MIN / 4);
                bounds.setBottom(INT_MAX / 4);
            }
            shown &= bounds;
            if (p == &window) break;
        }
        if (shown != full) {
            cuts.push_back(describeControl(w) + " at " + describeRect(full) + " shows only " + describeRect(shown));
            continue;
        }
        const auto* label = qobject_cast<const QLabel*>(w);
        const QSize needs = label != nullptr && !label->wordWrap() ? label->sizeHint() : w->minimumSizeHint();
        if (w->width() < needs.width() || w->height() < needs.height()) {
            cuts.push_back(describeControl(w) + " squeezed to " + describeRect(full) + ", needs " +
                           std::to_string(needs.width()) + "x" + std::to_string(needs.height()));
            continue;
        }
        // Asked of the label itself: a size policy set after the wrap may hide that its height follows its width.
        if (label != nullptr && label->wordWrap() && w->height() < label->heightForWidth(w->width())) {
            cuts.push_back(describeControl(w) + " wraps to " + std::to_string(label->heightForWidth(w->width())) +
                           " high in " + describeRect(full));
        }
    }
    return cuts;
}

}  // namespace telvane::test
