#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QVariant>

namespace telvane {

// A picture filling a circle, cropped, as the search results draw avatars.
// Painted here: the software renderer clips to rectangles only. Nothing is
// drawn without a picture, so what lies under it (a letter) shows.
class RoundPicture : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QVariant image READ image WRITE setImage NOTIFY imageChanged)

public:
    explicit RoundPicture(QQuickItem* parent = nullptr);

    // Makes the QML type available; once per process.
    static void registerType();

    QVariant image() const { return QVariant(image_); }
    // A QImage; anything else clears the picture.
    void setImage(const QVariant& image);

    // The picture scaled to cover a square of `side` pixels, its middle kept.
    static QImage covering(const QImage& picture, int side);

    void paint(QPainter* painter) override;

signals:
    void imageChanged();

private:
    QImage image_;
};

}  // namespace telvane
