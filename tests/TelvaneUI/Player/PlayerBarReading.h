#pragma once

// What a user reads off a player's control bar, and the drag on the bar
// under a player by which the user resizes it.

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>

#include <string>
#include <vector>

#include "TelvaneCore/Player/PipAudienceFormat.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneUI/Player/PlayerChrome.h"
#include "TelvaneUI/Player/ResizeHandleBarView.h"

namespace telvane::test {

// What a label of the bar shows: its text, or the text cut with an ellipsis where its room ends.
inline QString shownText(const QLabel& label) {
    return label.fontMetrics().elidedText(label.text(), Qt::ElideRight, label.width());
}

// What is wrong with the bar as drawn (its layout done), a line a fault;
// empty when it reads right: every part inside the bar and over no other,
// "PiP" and the audience whole, the handle and the title whole or cut after
// their first five characters at least.
inline std::string barFaults(PlayerChrome& bar) {
    bar.layout()->activate();
    std::string faults;
    const auto named = [](const QWidget& w) {
        const QString name = w.objectName().isEmpty() ? QString::fromUtf8(w.metaObject()->className()) : w.objectName();
        return name.toStdString() + " at " + std::to_string(w.x()) + "+" + std::to_string(w.width());
    };
    std::vector<const QWidget*> parts;
    for (int i = 0; i < bar.layout()->count(); ++i) {
        if (const QWidget* w = bar.layout()->itemAt(i)->widget()) parts.push_back(w);
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!bar.rect().contains(parts[i]->geometry())) faults += named(*parts[i]) + " leaves the bar\n";
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            if (parts[i]->geometry().intersects(parts[j]->geometry()))
                faults += named(*parts[i]) + " overlaps " + named(*parts[j]) + "\n";
        }
    }
    for (const QLabel* label : bar.findChildren<QLabel*>()) {
        const QString name = label->objectName();
        if (label->text().isEmpty() || !name.startsWith(QStringLiteral("player.chrome."))) continue;
        const QString shown = shownText(*label);
        if (shown == label->text()) continue;
        const bool cuttable = name.endsWith(QStringLiteral(".handle")) || name.endsWith(QStringLiteral(".title"));
        const std::string kept = shown.chopped(1).toStdString();
        if (!cuttable || !shown.endsWith(QChar(0x2026)) || text::graphemeCount(kept) < PipAudienceFormat::leastShown) {
            faults += name.toStdString() + " reads \"" + shown.toStdString() + "\" of \"" +
                      label->text().toStdString() + "\"\n";
        }
    }
    return faults;
}

// Presses on the bar under a player, moves and lets go at these screen
// heights (Qt, y down), as the pointer does.
inline void dragBar(ResizeHandleBarView& view, const std::vector<int>& ys) {
    const QPoint local(20, 8);
    const auto send = [&](QEvent::Type type, int y, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF global(100, y);
        QMouseEvent event(type, QPointF(local), global, button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    };
    send(QEvent::MouseButtonPress, ys.front(), Qt::LeftButton, Qt::LeftButton);
    for (std::size_t i = 1; i < ys.size(); ++i) send(QEvent::MouseMove, ys[i], Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, ys.back(), Qt::LeftButton, Qt::NoButton);
}

}  // namespace telvane::test
