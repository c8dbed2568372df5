#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QVariant>

namespace telvane {

// A slide's art: the picture filling a rounded square, cropped to keep its
// aspect. Painted here: the software renderer clips to rectangles only.
// Nothing is drawn without a picture, so the initials tile under it shows.
class PromoArtPicture : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QVariant image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY imageChanged)

public:
    explicit PromoArtPicture(QQuickItem* parent = nullptr);

    // Makes the QML type available; once per process.
    static void registerType();

    QVariant image() const { return image_.isNull() ? QVariant() : QVariant(image_); }
    // A QImage; anything else clears the picture.
    void setImage(const QVariant& image);
    double radius() const { return radius_; }
    void setRadius(double radius);

    void paint(QPainter* painter) override;

signals:
    void imageChanged();

private:
    QImage image_;
    double radius_ = 8;
};

}  // namespace telvane
