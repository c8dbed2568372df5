#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

namespace telvane {

// The small figures a shelf item carries before its text, each drawn
// centred on a point.

// A dot with a glow of its own colour: the item is live.
struct LiveDot {
    QColor color;
    double diameter = 6;

    void paint(QPainter& painter, QPointF centre) const;
};

// The share of a sleep timer still to run, as an arc from the top running
// clockwise over a full circle of track; the stroke stays inside the diameter.
struct SleepRing {
    double fraction = 0;  // clamped to 0...1; below 0 or not a number draws no arc
    QColor track;
    QColor fill;
    double diameter = 11;
    double lineWidth = 2;

    void paint(QPainter& painter, QPointF centre) const;
    // The share drawn.
    double shown() const;
};

}  // namespace telvane
