/*
 * A Qt Quick painted item that draws one SVG path. Each setter stores its value, and a real change
 * emits pictureChanged and schedules a repaint. On paint, document writes a minimal SVG document
 * for the item's current size, and QSvgRenderer renders it over the whole item with the view box
 * stretched, not aspect-kept. registerType exposes the item to QML as PathPicture in Telvane.Panel
 * 1.0.
 */
#include "TelvaneUI/Panel/PathPicture.h"

#include <QPainter>
#include <QQmlEngine>
#include <QSvgRenderer>

#include <mutex>

namespace telvane {

namespace {

// A colour as SVG paints it: its RGB, and its alpha as an opacity.
QString svgPaint(const QColor& colour) {
    // Fully transparent becomes "none" so nothing is painted. Otherwise only the #rrggbb form goes
    // in, and callers pass the alpha separately as an opacity attribute.
    return colour.alpha() == 0 ? QStringLiteral("none") : colour.name(QColor::HexRgb);
}

}  // namespace

// Antialiasing is on by default because paint copies antialiasing() into the painter's render
// hint.
PathPicture::PathPicture(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void PathPicture::registerType() {
    // call_once makes later calls no-ops, even from other threads, so the type is never registered
    // twice.
    static std::once_flag once;
    std::call_once(once, [] { qmlRegisterType<PathPicture>("Telvane.Panel", 1, 0, "PathPicture"); });
}

template <typename Value>
void PathPicture::change(Value& field, const Value& value) {
    // An equal value neither signals nor repaints. update() only schedules a repaint; it does not
    // paint now.
    if (field == value) return;
    field = value;
    emit pictureChanged();
    update();
}

void PathPicture::setPath(const QString& path) { change(path_, path); }
void PathPicture::setViewSize(QSizeF size) { change(viewSize_, size); }
void PathPicture::setFillColor(const QColor& colour) { change(fill_, colour); }
void PathPicture::setStrokeColor(const QColor& colour) { change(stroke_, colour); }
void PathPicture::setStrokeWidth(double width) { change(strokeWidth_, width); }

QByteArray PathPicture::document(QSizeF size) const {
    // The stroke is stretched with the box; its width is asked in pixels.
    const double scale = size.width() > 0 ? viewSize_.width() / size.width() : 1;
    // Stroke attributes are written only for a visible colour and a positive width. Otherwise the
    // path is fill-only.
    const bool strokes = stroke_.alpha() > 0 && strokeWidth_ > 0;
    QString svg = QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" )"
                                 R"(viewBox="0 0 %1 %2" preserveAspectRatio="none">)")
                      .arg(viewSize_.width())
                      .arg(viewSize_.height());
    // The path data is HTML-escaped so quotes or ampersands in it cannot end the attribute early.
    // The fill opacity is alphaF, from 0 to 1.
    svg += QStringLiteral(R"(<path d="%1" fill="%2" fill-opacity="%3" fill-rule="evenodd")")
               .arg(path_.toHtmlEscaped(), svgPaint(fill_))
               .arg(fill_.alphaF());
    if (strokes) {
        svg += QStringLiteral(R"( stroke="%1" stroke-opacity="%2" stroke-width="%3" )"
                              R"(stroke-linecap="round" stroke-linejoin="round")")
                   .arg(svgPaint(stroke_))
                   .arg(stroke_.alphaF())
                   .arg(strokeWidth_ * scale);
    }
    svg += QStringLiteral("/></svg>");
    // Returned as UTF-8 bytes, the form QSvgRenderer's constructor parses.
    return svg.toUtf8();
}

void PathPicture::paint(QPainter* painter) {
    // With no path, an empty view box or a non-positive item size, nothing is drawn and no
    // renderer is built.
    if (path_.isEmpty() || viewSize_.isEmpty() || width() <= 0 || height() <= 0) return;
    const QSizeF size(width(), height());
    // The document is rebuilt on every paint because the stroke's width in view units depends on
    // the current item size.
    QSvgRenderer renderer(document(size));
    painter->setRenderHint(QPainter::Antialiasing, antialiasing());
    // The target rectangle is the whole item, and preserveAspectRatio none fills it on both axes.
    renderer.render(painter, QRectF(QPointF(0, 0), size));
}

}  // namespace telvane
