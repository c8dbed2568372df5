#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QVariant>

namespace telvane {

// The shadow a dragged section casts, made from a picture of the section:
// its coverage blurred as a shadow of DragLook's radius, in black at the
// shadow's opacity. Qt Quick's software renderer has no shader effects;
// this paints the same shadow from the picture instead. Place it at
// (offsetX − margin, offsetY − margin) from the section's corner.
class PanelShadow : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QVariant source READ source WRITE setSource NOTIFY sourceChanged)
    // Instead of a picture: an opaque rounded rectangle of this size.
    Q_PROPERTY(QSizeF box READ box WRITE setBox NOTIFY sourceChanged)
    Q_PROPERTY(double boxRadius READ boxRadius WRITE setBoxRadius NOTIFY sourceChanged)
    Q_PROPERTY(int margin READ margin CONSTANT)
    Q_PROPERTY(double offsetX READ offsetX CONSTANT)
    Q_PROPERTY(double offsetY READ offsetY CONSTANT)

public:
    explicit PanelShadow(QQuickItem* parent = nullptr);

    // Makes the QML type available; once per process.
    static void registerType();

    QVariant source() const { return source_; }
    // A QImage, as an item's grab gives it; anything else clears the shadow.
    void setSource(const QVariant& source);
    QSizeF box() const { return box_; }
    void setBox(QSizeF box);
    double boxRadius() const { return boxRadius_; }
    void setBoxRadius(double radius);
    static int margin();
    static double offsetX();
    static double offsetY();
    const QImage& shadow() const { return shadow_; }

    // The shadow of a picture, grown by the margin on every side.
    static QImage shadowOf(const QImage& picture);

    void paint(QPainter* painter) override;

signals:
    void sourceChanged();

private:
    void cast(const QImage& picture);
    void drawBox();

    QVariant source_;
    QSizeF box_;
    double boxRadius_ = 0;
    QImage shadow_;
};

}  // namespace telvane
