/*
 * Builds and paints one plugin card: a rounded black preview strip holding a tiny sample pill, a
 * semibold name, a smaller secondary blurb and a checkbox. The constructor lays these out once and
 * then calls display, which also handles later changes to selection, switch state and palette.
 * Painting draws the card's ground, with an outline that thickens and takes the accent colour when
 * the card is selected. A left-button release inside the card reports selection through onSelect.
 */
#include "TelvaneUI/Settings/SettingsPluginCard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "TelvaneCore/Plugins/PluginSamples.h"
#include "TelvaneUI/Plugins/ShelfPillView.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/SecondaryText.h"

namespace telvane {
namespace {

constexpr int stripHeight = 40;

// The black strip the sample pill sits on, as under a player.
class PreviewStrip final : public QWidget {
public:
    explicit PreviewStrip(QWidget* parent) : QWidget(parent) {
        setFixedHeight(stripHeight);
        // Clicks pass through the strip. The sample and the texts are also transparent, so those
        // clicks reach the card, which selects on release.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(shape, Qt::black);
    }
};

// A wrapped plain-text label that ignores the mouse, so a click on the text selects the card.
QLabel* cardText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

SettingsPluginCard::SettingsPluginCard(const PluginsPaneText::Card& card, const ThemePalette& palette, QWidget* parent)
    : QWidget(parent) {
    // The card, sample and switch object names all end in the card's id, so each can be found for
    // a given plugin.
    setObjectName(QStringLiteral("plugins.card.") + toQString(card.id));
    setAccessibleName(toQString(card.name));
    setMinimumWidth(100);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);

    auto* strip = new PreviewStrip(this);
    auto* centre = new QHBoxLayout(strip);
    const bool ticker = card.pill == ShelfPill::Kind::ticker;
    // A ticker pill stretches across the strip with an 8-pixel inset on each side. Any other pill
    // keeps its own size and sits centred.
    centre->setContentsMargins(ticker ? 8 : 0, 0, ticker ? 8 : 0, 0);
    // When samplePill gives nothing, the strip stays empty and sample_ stays null, which display
    // checks before using it.
    if (const auto pill = ShelfLayout::samplePill(card.pill, PipShelf::SizeClass::tiny, PluginSamples::builders())) {
        sample_ = new ShelfPillView(*pill, PipShelf::SizeClass::tiny, palette, strip);
        sample_->setObjectName(QStringLiteral("plugins.sample.") + toQString(card.id));
        sample_->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (ticker) {
            sample_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            centre->addWidget(sample_, 1, Qt::AlignVCenter);
        } else {
            sample_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            centre->addWidget(sample_, 0, Qt::AlignCenter);
        }
    }
    column->addWidget(strip);

    auto* name = cardText(toQString(card.name), this);
    QFont semibold = name->font();
    semibold.setWeight(QFont::DemiBold);
    name->setFont(semibold);
    // Caps the name at two lines: for example, a 17-pixel line spacing gives at most 36 pixels.
    name->setMaximumHeight(QFontMetrics(semibold).lineSpacing() * 2 + 2);
    column->addWidget(name);

    auto* blurb = cardText(toQString(card.blurb), this);
    QFont caption = blurb->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    blurb->setFont(caption);
    followSecondaryText(blurb);
    column->addWidget(blurb);
    column->addStretch(1);

    switch_ = new QCheckBox(this);
    switch_->setObjectName(QStringLiteral("plugins.switch.") + toQString(card.id));
    switch_->setAccessibleName(toQString(card.name));
    // A toggle reaches onToggle only when a callback is set. Because display blocks this signal,
    // only a change made by the user gets through.
    connect(switch_, &QCheckBox::toggled, this, [this](bool on) {
        if (onToggle) onToggle(on);
    });
    column->addWidget(switch_, 0, Qt::AlignTrailing | Qt::AlignVCenter);
    display(card, palette);
}

void SettingsPluginCard::display(const PluginsPaneText::Card& card, const ThemePalette& palette) {
    selected_ = card.selected;
    accent_ = palette.accent;
    setAccessibleDescription(card.selected ? QStringLiteral("Selected") : QString());
    // Blocking the switch's signals keeps setChecked from calling onToggle for a value that came
    // from the card data.
    const QSignalBlocker quiet(switch_);
    switch_->setChecked(card.on);
    if (sample_ != nullptr) sample_->setThemePalette(palette);
    update();
}

void SettingsPluginCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A selected card's outline is 2 pixels wide, others 1. The rectangle is inset by half that
    // width so the stroke stays inside the widget, and the radius shrinks by the same amount so
    // the outer curve stays at 10.
    const double line = selected_ ? 2 : 1;
    QColor separator = palette().color(QPalette::WindowText);
    separator.setAlphaF(0.2f);
    QPainterPath shape;
    const QRectF inside = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    shape.addRoundedRect(inside, 10 - line / 2, 10 - line / 2);
    // A control's ground: the base colour in the light look; in the dark one a step above the
    // section's card, so the switch's own base-coloured box stays visible.
    const QColor window = palette().color(QPalette::Window);
    // A window lightness below 128 counts as the dark look, where the fill is the window colour
    // lightened to 150%.
    const bool dark = window.lightness() < 128;
    painter.fillPath(shape, dark ? window.lighter(150) : palette().color(QPalette::Base));
    painter.strokePath(shape, QPen(selected_ ? qcolor(accent_) : separator, line));
}

// Taken, so the release that selects comes here too.
void SettingsPluginCard::mousePressEvent(QMouseEvent* event) { event->accept(); }

void SettingsPluginCard::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left release that ends inside the card selects it, so dragging off the card first
    // does nothing. The base handler runs in every case.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onSelect) onSelect();
    QWidget::mouseReleaseEvent(event);
}

}  // namespace telvane
