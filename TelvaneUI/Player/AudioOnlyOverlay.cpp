/*
 * Paints the audio-only cover: a black fill, then a speaker symbol and the elided text in white at
 * PipAudioOnlyCover::inkAlpha, placed where PipAudioOnlyCover::layout puts them for the widget's
 * size and the font's line height.
 */
#include "TelvaneUI/Player/AudioOnlyOverlay.h"

#include <QFontMetricsF>
#include <QPainter>

#include "TelvaneCore/Player/PipAudioOnlyCover.h"
#include "TelvaneUI/Support/QtGeometry.h"
#include "TelvaneUI/Support/SymbolIcons.h"

namespace telvane {

namespace {

QFont audioOnlyFont() {
    QFont font;
    font.setPixelSize(static_cast<int>(PipAudioOnlyCover::textPointSize));
    font.setWeight(QFont::DemiBold);
    return font;
}

}  // namespace

AudioOnlyOverlay::AudioOnlyOverlay(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("player.audioOnly"));
    // Clicks and hovers pass through to whatever lies underneath; the opaque-paint attribute holds
    // because paintEvent fills the whole rectangle black before anything else.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleDescription(QStringLiteral("Audio only — the picture is off"));
}

void AudioOnlyOverlay::setText(const QString& text) {
    if (text_ != text) text_ = text;
    update();
}

void AudioOnlyOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QFont font = audioOnlyFont();
    const QFontMetricsF metrics(font);
    const auto layout =
        PipAudioOnlyCover::layout({static_cast<double>(width()), static_cast<double>(height())}, metrics.height());
    // When the layout gives nothing for this size, only the black fill shows.
    if (!layout) return;
    const QColor ink = QColor::fromRgbF(1, 1, 1, static_cast<float>(PipAudioOnlyCover::inkAlpha));
    const QRectF glyph = flippedIn(layout->glyph, height());
    const auto side = static_cast<int>(PipAudioOnlyCover::glyphHeight);
    const QPixmap symbol = SymbolIcons::pixmap("speaker.wave.2", side, ink, devicePixelRatioF());
    // The symbol's left edge sits side/2 left of the glyph frame's centre, so a side-wide pixmap
    // is centred on the frame; its top is the frame's top.
    painter.drawPixmap(QPointF(glyph.center().x() - side / 2.0, glyph.top()), symbol);
    const QRectF label = flippedIn(layout->label, height());
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignVCenter,
                     metrics.elidedText(text_, Qt::ElideRight, label.width()));
}

}  // namespace telvane
