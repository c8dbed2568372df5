#pragma once

#include <functional>

#include <QObject>

#include "TelvaneCore/Tray/MarqueeText.h"

namespace telvane {

// A marquee title's state for QML (MarqueeText.qml): the view reports the
// line's natural width, the box's width and the pointer; MarqueeText says
// whether the line moves and where it stands. `tick` re-reads the clock on
// each animation frame while it moves.
class MarqueeLine : public QObject {
    Q_OBJECT
    Q_PROPERTY(double textWidth READ textWidth WRITE setTextWidth NOTIFY changed)
    Q_PROPERTY(double boxWidth READ boxWidth WRITE setBoxWidth NOTIFY changed)
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)
    Q_PROPERTY(bool moves READ moves NOTIFY changed)
    Q_PROPERTY(double offset READ offset NOTIFY offsetChanged)
    Q_PROPERTY(double boxHeight READ boxHeight CONSTANT)
    Q_PROPERTY(double fadeWidth READ fadeWidth CONSTANT)
    Q_PROPERTY(double fadeOpacity READ fadeOpacity CONSTANT)
    Q_PROPERTY(int frameMilliseconds READ frameMilliseconds CONSTANT)

public:
    explicit MarqueeLine(QObject* parent = nullptr);

    // Makes the QML type available; once per process.
    static void registerType();

    double textWidth() const { return state_.textWidth; }
    double boxWidth() const { return state_.boxWidth; }
    bool hovering() const { return state_.hovering; }
    bool reduceMotion() const { return state_.reduceMotion; }
    bool moves() const { return state_.moves(); }
    double offset() const { return offset_; }
    static double boxHeight() { return MarqueeText::boxHeight; }
    static double fadeWidth() { return MarqueeText::fadeWidth; }
    static double fadeOpacity() { return MarqueeText::fadeOpacity; }
    static int frameMilliseconds();

    void setTextWidth(double width);
    void setBoxWidth(double width);
    // Each entry restarts the glide from its first rest.
    void setHovering(bool hovering);
    void setReduceMotion(bool reduce);

    // The line's offset at the clock's now.
    Q_INVOKABLE void tick();

    std::function<Date()> clock = [] { return Date::now(); };

signals:
    void changed();
    void offsetChanged();

private:
    void update(const std::function<void(MarqueeText&)>& edit);

    MarqueeText state_;
    double offset_ = 0;
};

}  // namespace telvane
