#pragma once

#include <QColor>
#include <QPainterPath>
#include <QSizeF>

#include "TelvaneCore/Player/PipBarChamfer.h"

class QPainter;

namespace telvane {

// The bevelled edge of a bar against the player (the resize bar, the chat's
// handle bar): the cut outline the bar is painted in, a light line along the
// lit edges, a dark one along the shaded edges and a seam where it meets the
// player. The shape is PipBarChamfer's; this turns it into paths and paints.
// Its owner sets the front, the side and the size and calls layout().
class BarChamfer {
public:
    explicit BarChamfer(PipBarChamfer::Front front);

    PipBarChamfer::Front front;
    PipChatDock::Side side;
    QSizeF size;

    // Rebuilds the paths; nothing while the size is empty.
    void layout();
    void applyPalette(const ThemePalette& palette);

    const QPainterPath& outline() const { return outline_; }
    bool hasSeam() const { return !seam_.isEmpty(); }
    // The bar's fill inside the outline, then the three lines.
    void paint(QPainter& painter, const QColor& fill) const;

private:
    PipBarChamfer::Strokes strokes_;
    QPainterPath outline_;
    QPainterPath lit_;
    QPainterPath shaded_;
    QPainterPath seam_;
};

}  // namespace telvane
