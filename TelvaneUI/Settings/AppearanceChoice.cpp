/*
 * Builds one pickable card or theme chip as a button whose visible parts are child widgets. The
 * children are a swatch miniature and a title label; the card look also gets a hidden "coming
 * soon" caption and a wrapped blurb. Every label lets mouse events pass through, so the whole area
 * clicks as the button, and the button itself paints only its focus frame. Selection is kept by
 * the swatch view. The enabled state drives the opacity through fade, which runs from setBuilt and
 * from every enabled-state change.
 */
#include "TelvaneUI/Settings/AppearanceChoice.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

#include "TelvaneCore/Settings/AppearancePaneText.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/SecondaryText.h"

namespace telvane {
namespace {

QFont captionFont(const QFont& base) {
    QFont font = base;
    // Captions are 85% of the base size; a 13 pt font gives 11.05 pt.
    font.setPointSizeF(base.pointSizeF() * 0.85);
    return font;
}

QLabel* choiceLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    // Presses fall through to the AppearanceChoice underneath, so a click on any text still counts
    // as a click on the card.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Under a button a label would take the button's text role, which the secondary style leaves alone.
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

}  // namespace

AppearanceChoice::AppearanceChoice(Look look, const QString& title, std::vector<SwatchView::Shapes> swatch,
                                   QWidget* parent)
    : QAbstractButton(parent), look_(look) {
    setText(title);
    setAccessibleName(title);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // A card's miniature uses choiceHeight and a chip's uses themeHeight.
    swatch_ = new SwatchView(
        std::move(swatch),
        static_cast<int>(look == Look::card ? AppearanceSwatches::choiceHeight : AppearanceSwatches::themeHeight),
        this);
    column->addWidget(swatch_);

    title_ = choiceLabel(title, this);
    // Chips return here, so soon_ and blurb_ stay null; setBlurb and setBuilt check for that.
    if (look == Look::chip) {
        title_->setFont(captionFont(font()));
        title_->setAlignment(Qt::AlignHCenter);
        column->addWidget(title_);
        return;
    }
    QFont medium = font();
    medium.setWeight(QFont::Medium);
    title_->setFont(medium);
    // Dimmed once, by the card's opacity, not again by the disabled colours.
    QPalette titleColours = title_->palette();
    // The disabled text colour is set to the active one, so the title keeps its normal colour when
    // the card is disabled.
    titleColours.setColor(QPalette::Disabled, QPalette::WindowText,
                          titleColours.color(QPalette::Active, QPalette::WindowText));
    title_->setPalette(titleColours);
    soon_ = choiceLabel(toQString(AppearancePaneText::comingSoon), this);
    soon_->setFont(captionFont(font()));
    followSecondaryText(soon_);
    // Hidden until setBuilt(false) shows it.
    soon_->hide();
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(title_, 0, Qt::AlignVCenter);
    titleRow->addWidget(soon_, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    column->addLayout(titleRow);

    blurb_ = choiceLabel(QString(), this);
    blurb_->setFont(captionFont(font()));
    blurb_->setWordWrap(true);
    blurb_->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    // Two lines at most, whatever the width.
    blurb_->setMaximumHeight(QFontMetrics(blurb_->font()).lineSpacing() * 2 + 2);
    followSecondaryText(blurb_);
    column->addWidget(blurb_);
}

void AppearanceChoice::setBlurb(const QString& blurb) {
    if (blurb_ != nullptr) blurb_->setText(blurb);
}

void AppearanceChoice::setBuilt(bool built) {
    // Changing the enabled state also reaches fade through changeEvent; fade is idempotent, so the
    // direct call only repeats the same opacity.
    setEnabled(built);
    if (soon_ != nullptr) soon_->setVisible(!built);
    fade();
}

// Selection lives only in the swatch; isSelected reads it back from there.
void AppearanceChoice::setSelected(bool selected) { swatch_->setSelected(selected); }

void AppearanceChoice::setSwatch(std::vector<SwatchView::Shapes> swatch) { swatch_->setParts(std::move(swatch)); }

void AppearanceChoice::setAccessibleValue(const QString& value) { setAccessibleDescription(value); }

// Both size hints come from the child layout built in the constructor.
QSize AppearanceChoice::sizeHint() const { return layout()->sizeHint(); }

QSize AppearanceChoice::minimumSizeHint() const { return layout()->minimumSize(); }

void AppearanceChoice::paintEvent(QPaintEvent*) {
    // Without keyboard focus the button paints nothing.
    if (!hasFocus()) return;
    // The children draw the card; the button draws only its keyboard focus.
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // The frame sits 2 px outside the swatch on every side, in the button's own coordinates.
    option.rect = swatch_->geometry().adjusted(-2, -2, 2, 2);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void AppearanceChoice::changeEvent(QEvent* event) {
    // The base handler runs first, so isEnabled already holds the new state when fade reads it.
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) fade();
}

// A card that cannot be picked is faint; its children keep their own colours.
void AppearanceChoice::fade() {
    const double opacity = isEnabled() ? 1.0 : AppearancePaneText::unbuiltOpacity;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (opacity >= 1.0) {
        // At full opacity the effect is removed rather than kept at 1.0; setGraphicsEffect deletes
        // the effect it replaces.
        if (effect != nullptr) setGraphicsEffect(nullptr);
        return;
    }
    if (effect == nullptr) {
        // Created once and reused on later calls; only the opacity changes.
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

}  // namespace telvane
