/*
 * Draws the panel shown over the player when playback fails: a symbol, a headline, a detail text
 * and up to two capsule buttons, centred in a card. `setFailure` and `setPalette` store their
 * inputs and rebuild everything through `refresh`. `refresh` takes the texts, the symbol and which
 * buttons show from `PlaybackFailureClassifier::copy`, and the button look from
 * `TrayStyleKey::failureCard`. With no failure the card hides, clicks pass through to what lies
 * beneath and nothing is painted. Button clicks call `onRetry` or `onWatch` when they are set.
 */
#include "TelvaneUI/Web/FailureCard.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "TelvaneCore/Player/PlaybackFailureClassifier.h"
#include "TelvaneCore/Tray/TrayStyleKey.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/SymbolIcons.h"

namespace telvane {

namespace {

constexpr int failureSymbolSize = 24;
constexpr int failureDetailWidth = 300;

// Pixel sizes are rounded to the nearest whole pixel, halves away from zero, so 11.5 becomes 12.
QFont failureFont(double pixels, QFont::Weight weight) {
    QFont font;
    font.setPixelSize(static_cast<int>(std::lround(pixels)));
    font.setWeight(weight);
    return font;
}

QFont::Weight failureWeight(TrayType::Weight weight) {
    switch (weight) {
        case TrayType::Weight::regular: return QFont::Normal;
        case TrayType::Weight::medium: return QFont::Medium;
        case TrayType::Weight::semibold: return QFont::DemiBold;
        case TrayType::Weight::bold: return QFont::Bold;
        case TrayType::Weight::heavy: return QFont::Black;
    }
    // Reached only for a weight outside the five listed.
    return QFont::Normal;
}

// The panel's capsule card button in the classic layout, recoloured by the palette.
void styleCardButton(QPushButton& button, const TrayStyle& style, bool accent) {
    const QFont font = failureFont(style.button.size, failureWeight(style.button.weight));
    button.setFont(font);
    // Height is the font's line height plus the top and bottom padding, truncated: a 16 px line
    // with padding of 6 and 6 gives 28.
    const int height =
        QFontMetrics(font).height() + static_cast<int>(style.buttonPadding.top + style.buttonPadding.bottom);
    const QColor fill = qcolor(accent ? style.accentFill : style.ghostFill);
    const QColor ink = qcolor(accent ? style.accentInk : style.ghostInk);
    // The capsule fits its title: the panel's padding on each side, never squeezed.
    const QFontMetrics metrics(font);
    // Width is the advance of the button's current text plus the side padding, rounded up.
    button.setFixedSize(metrics.horizontalAdvance(button.text()) +
                            static_cast<int>(std::ceil(style.buttonPadding.leading + style.buttonPadding.trailing)),
                        height);
    button.setCursor(Qt::PointingHandCursor);
    // A radius of half the height rounds the ends into a capsule (14 for a 28 px button); pressed,
    // the fill keeps its colour at three quarters of its alpha.
    button.setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
                                        " padding: 0; }"
                                        "QPushButton:pressed { background: %4; }")
                             .arg(fill.name(QColor::HexArgb), ink.name(QColor::HexArgb))
                             .arg(height / 2)
                             .arg(QColor::fromRgbF(fill.redF(), fill.greenF(), fill.blueF(), fill.alphaF() * 0.75f)
                                      .name(QColor::HexArgb)));
}

}  // namespace

FailureCard::FailureCard(const ThemePalette& palette, QWidget* parent) : QWidget(parent), palette_(palette) {
    setObjectName(QStringLiteral("player.failure"));
    auto* outer = new QVBoxLayout(this);
    // The 20 px sides here are the 40 that `resizeEvent` takes off the width.
    outer->setContentsMargins(20, 36, 20, 12);
    card_ = new QWidget(this);
    outer->addWidget(card_, 0, Qt::AlignCenter);
    auto* stack = new QVBoxLayout(card_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    symbol_ = new QLabel(card_);
    headline_ = new QLabel(card_);
    headline_->setObjectName(QStringLiteral("failure.headline"));
    headline_->setFont(failureFont(14, QFont::Black));
    headline_->setWordWrap(true);
    headline_->setAlignment(Qt::AlignHCenter);
    detail_ = new QLabel(card_);
    detail_->setObjectName(QStringLiteral("failure.detail"));
    detail_->setFont(failureFont(11.5, QFont::Medium));
    detail_->setWordWrap(true);
    detail_->setAlignment(Qt::AlignHCenter);
    stack->addWidget(symbol_, 0, Qt::AlignHCenter);
    stack->addWidget(headline_, 0, Qt::AlignHCenter);
    stack->addWidget(detail_, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->setContentsMargins(0, 2, 0, 0);
    retry_ = new QPushButton(card_);
    retry_->setObjectName(QStringLiteral("failure.retry"));
    watch_ = new QPushButton(card_);
    watch_->setObjectName(QStringLiteral("failure.watch"));
    row->addWidget(retry_);
    row->addWidget(watch_);
    stack->addLayout(row);
    stack->setAlignment(row, Qt::AlignHCenter);
    // Each button calls its callback only when one is set; otherwise the click does nothing.
    connect(retry_, &QPushButton::clicked, this, [this] {
        if (onRetry) onRetry();
    });
    connect(watch_, &QPushButton::clicked, this, [this] {
        if (onWatch) onWatch();
    });
    // Runs with no failure yet, so the card starts hidden and click-through.
    refresh();
}

void FailureCard::setFailure(std::optional<PlaybackFailure> failure, bool hasWatchURL, bool savedCopy) {
    failure_ = failure;
    hasWatchURL_ = hasWatchURL;
    savedCopy_ = savedCopy;
    refresh();
}

void FailureCard::setPalette(const ThemePalette& palette) {
    palette_ = palette;
    refresh();
}

void FailureCard::refresh() {
    card_->setVisible(failure_.has_value());
    // Without a failure nothing here takes a click: the video is reachable.
    setAttribute(Qt::WA_TransparentForMouseEvents, !failure_);
    if (!failure_) {
        update();
        return;
    }
    const PlaybackFailureCopy copy = PlaybackFailureClassifier::copy(*failure_, savedCopy_);
    // Symbol, texts and colours are set again on every refresh, so a palette change reaches them
    // all.
    symbol_->setPixmap(
        SymbolIcons::pixmap(copy.symbol, failureSymbolSize, qcolor(palette_.accent), devicePixelRatioF()));
    headline_->setText(toQString(copy.headline));
    headline_->setStyleSheet(QStringLiteral("color: %1;").arg(qcolor(palette_.textPrimary).name(QColor::HexArgb)));
    detail_->setText(toQString(copy.detail));
    detail_->setStyleSheet(
        QStringLiteral("color: %1; line-height: 2px;").arg(qcolor(palette_.textChrome).name(QColor::HexArgb)));
    const TrayStyle style = TrayStyleKey::failureCard(palette_);
    // Each title is set before its button is styled, because `styleCardButton` sizes the capsule
    // from the text.
    retry_->setText(toQString(copy.retryTitle));
    styleCardButton(*retry_, style, true);
    retry_->setVisible(copy.showsRetry);
    watch_->setText(toQString(copy.watchTitle));
    // Without a retry the way to the site is the card's one button.
    styleCardButton(*watch_, style, !copy.showsRetry);
    // The watch button needs both the copy's flag and a watch URL; the retry button needs only the
    // copy's flag.
    watch_->setVisible(copy.showsWatchOnYouTube && hasWatchURL_);
    update();
}

void FailureCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The texts wrap at 300 points, or at the window's width less the card's sides.
    const int textWidth = std::max(0, std::min(failureDetailWidth, width() - 40));
    headline_->setFixedWidth(textWidth);
    detail_->setFixedWidth(textWidth);
    // Lay the card out for these widths now, not at the next event turn.
    card_->layout()->activate();
    layout()->activate();
}

void FailureCard::paintEvent(QPaintEvent*) {
    if (!failure_) return;
    QPainter painter(this);
    // Fills the whole widget, not just the card, in the chrome colour, so the video beneath is
    // covered while a failure shows.
    painter.fillRect(rect(), qcolor(palette_.chrome));
}

}  // namespace telvane
