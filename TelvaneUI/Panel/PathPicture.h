#pragma once

#include <QByteArray>
#include <QColor>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QString>

namespace telvane {

// A path in SVG's path data, filled and stroked, painted: the panel's
// symbols and the cards' corner masks. Qt Quick's software renderer draws a
// Shape that lies wholly outside its clip (a card scrolled out of sight)
// unclipped, over whatever lies there; a painted item it clips as any other.
// The path is written in a box of `viewSize`, which is stretched over the
// item; the stroke's width is in the item's pixels, with round caps and
// joins; the fill is even-odd.
class PathPicture : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pictureChanged)
    Q_PROPERTY(QSizeF viewSize READ viewSize WRITE setViewSize NOTIFY pictureChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY pictureChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY pictureChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY pictureChanged)

public:
    explicit PathPicture(QQuickItem* parent = nullptr);

    // Makes the QML type available; once per process.
    static void registerType();

    QString path() const { return path_; }
    void setPath(const QString& path);
    QSizeF viewSize() const { return viewSize_; }
    void setViewSize(QSizeF size);
    QColor fillColor() const { return fill_; }
    void setFillColor(const QColor& colour);
    QColor strokeColor() const { return stroke_; }
    void setStrokeColor(const QColor& colour);
    double strokeWidth() const { return strokeWidth_; }
    void setStrokeWidth(double width);

    // The drawing as an SVG document for an item `size` pixels large.
    QByteArray document(QSizeF size) const;

    void paint(QPainter* painter) override;

signals:
    void pictureChanged();

private:
    // Takes a new value of a field, and draws again when it changed.
    template <typename Value>
    void change(Value& field, const Value& value);

    QString path_;
    QSizeF viewSize_;
    QColor fill_ = Qt::transparent;
    QColor stroke_ = Qt::transparent;
    double strokeWidth_ = 0;
};

}  // namespace telvane
