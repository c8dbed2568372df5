#pragma once

#include <QImage>
#include <QQuickItemGrabResult>
#include <QQuickPaintedItem>
#include <QSharedPointer>
#include <QVariant>

namespace telvane {

// A picture drawn drained of colour and darkened, as the quiet card shows
// the thumbnail of a live row not yet confirmed. Qt Quick's software
// renderer has no colour effects; this paints a muted copy of a grab of
// the thumbnail over it instead, stretched to the item's size.
class MutedPicture : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QVariant source READ source WRITE setSource NOTIFY sourceChanged)

public:
    explicit MutedPicture(QQuickItem* parent = nullptr);

    // Makes the QML type available; once per process.
    static void registerType();

    QVariant source() const { return source_; }
    // A QImage, as an item's grab gives it; anything else clears the picture.
    void setSource(const QVariant& source);
    const QImage& picture() const { return picture_; }

    // Takes a picture of `item` at its next frame and shows it muted. A
    // grab made here, not from QML, is freed with this item.
    Q_INVOKABLE void grab(QQuickItem* item);

    static QImage mutedOf(const QImage& picture);

    void paint(QPainter* painter) override;

signals:
    void sourceChanged();

private:
    QVariant source_;
    QImage picture_;
    QSharedPointer<QQuickItemGrabResult> pending_;
};

}  // namespace telvane
