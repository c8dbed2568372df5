/*
 * Holds the building blocks shared by the onboarding pages: pixel-sized fonts, a centring helper,
 * a label-colour helper, and custom-painted widgets for buttons, headers, switches, cards and page
 * symbols. The painted widgets start with the ember palette. Their applyPalette only stores the
 * new palette and calls update, and the colours are worked out at paint time through
 * OnboardingLook::of. OnboardingHeader instead recolours its labels' palettes directly, so its
 * colours change as soon as applyPalette runs.
 */
#include "TelvaneUI/Onboarding/OnboardingStyle.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include "TelvaneUI/Support/QtColor.h"

namespace telvane {

QFont onboardingFont(double pointSize, QFont::Weight weight) {
    QFont font;
    // The sizes are the layout's points, which are pixels at a ratio of 1.
    font.setPixelSize(static_cast<int>(std::lround(pointSize)));
    font.setWeight(weight);
    return font;
}

void addCentred(QBoxLayout* layout, QWidget* widget) {
    // A fresh row is made per call, and addLayout hands it to the outer layout, which then owns
    // it. The zero-factor stretches let the widget, with factor 1, take the width.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(0);
    row->addWidget(widget, 1);
    row->addStretch(0);
    layout->addLayout(row);
}

// All three roles are set so one call works for labels (WindowText), fields (Text) and check boxes
// or buttons (ButtonText).
void paintLabel(QWidget* widget, const RGBAColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, qcolor(colour));
    palette.setColor(QPalette::Text, qcolor(colour));
    palette.setColor(QPalette::ButtonText, qcolor(colour));
    widget->setPalette(palette);
}

// ---- OnboardingButton ----

OnboardingButton::OnboardingButton(Kind kind, const QString& title, QWidget* parent)
    : QPushButton(title, parent), kind_(kind), palette_(ThemePalette::ember) {
    setFont(onboardingFont(13, QFont::DemiBold));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // With auto-default off, the button does not become a dialog's default and take Return presses
    // meant elsewhere.
    setAutoDefault(false);
}

void OnboardingButton::applyPalette(const ThemePalette& palette) {
    palette_ = palette;
    update();
}

QSize OnboardingButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // Example: text 100 pixels wide gives a width of 136; short text is kept at least 92 wide, and
    // the height is at least 30.
    const int width = std::max(92, metrics.horizontalAdvance(text()) + 36);
    return {width, std::max(30, metrics.height() + 8)};
}

void OnboardingButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const OnboardingLook look = OnboardingLook::of(palette_);
    const bool primary = kind_ == Kind::primary;
    const double pressed = isDown() ? 0.78 : 1.0;
    // The face sits 1.5 in from each edge. The focus ring's centre line lies 0.75 in with a 1.5
    // pen, so it covers 0 to 1.5 and stays inside the widget without overlapping the face.
    const QRectF face = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(qcolor(primary ? palette_.accent : look.secondaryFill, pressed));
    painter.drawRoundedRect(face, 8, 8);
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(qcolor(palette_.accent, primary ? 0.55 : 0.9), 1.5));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 9, 9);
    }
    painter.setPen(qcolor(primary ? palette_.inkOnAccent : palette_.textPrimary));
    painter.setFont(font());
    painter.drawText(face, Qt::AlignCenter, text());
}

// ---- OnboardingHeader ----

OnboardingHeader::OnboardingHeader(const QString& title, const QString& message, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    title_ = new QLabel(title, this);
    title_->setFont(onboardingFont(26, QFont::Bold));
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    title_->setAccessibleName(title);
    layout->addWidget(title_);
    // With an empty message, message_ stays null, and applyPalette checks for that.
    if (!message.isEmpty()) {
        message_ = new QLabel(message, this);
        message_->setFont(onboardingFont(13));
        message_->setAlignment(Qt::AlignCenter);
        message_->setWordWrap(true);
        // Capped at 480 and centred by addCentred, so long messages wrap within that width.
        message_->setMaximumWidth(480);
        addCentred(layout, message_);
    }
}

void OnboardingHeader::applyPalette(const ThemePalette& palette) {
    paintLabel(title_, palette.textPrimary);
    if (message_ != nullptr) paintLabel(message_, palette.textSecondary);
}

// ---- OnboardingSwitch ----

OnboardingSwitch::OnboardingSwitch(const QString& accessibleName, QWidget* parent)
    : QAbstractButton(parent), palette_(ThemePalette::ember) {
    setAccessibleName(accessibleName);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Inside its own constructor the call reaches this class's sizeHint, fixing the switch at 38 ×
    // 22.
    setFixedSize(sizeHint());
    // A press only asks for the other position; on_ changes only when the owner calls setOn, so a
    // listener that ignores flipped leaves the switch as it was.
    connect(this, &QAbstractButton::clicked, this, [this] { emit flipped(!on_); });
}

void OnboardingSwitch::setOn(bool on) {
    // Skips the repaint when nothing changed.
    if (on_ == on) return;
    on_ = on;
    update();
}

void OnboardingSwitch::applyPalette(const ThemePalette& palette) {
    palette_ = palette;
    update();
}

void OnboardingSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const OnboardingLook look = OnboardingLook::of(palette_);
    const QRectF track = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(on_ ? qcolor(palette_.accent) : qcolor(look.untickedCircle));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // Example: a height of 22 gives an 18-high track and a 14-unit knob, which sits 2 in from the
    // left when off and 2 in from the right when on.
    const double knob = track.height() - 4;
    const double x = on_ ? track.right() - 2 - knob : track.left() + 2;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(qcolor(palette_.accent, 0.9), 1.5));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), height() / 2.0, height() / 2.0);
    }
}

// ---- OnboardingCard ----

OnboardingCard::OnboardingCard(Fill fill, double radius, QWidget* parent)
    : QWidget(parent), fill_(fill), radius_(radius), palette_(ThemePalette::ember) {}

void OnboardingCard::applyPalette(const ThemePalette& palette) {
    palette_ = palette;
    update();
}

void OnboardingCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const OnboardingLook look = OnboardingLook::of(palette_);
    // The tint comes from the fill kind, with sketchBar as the last case, and only the list kind
    // gets a 1-pixel border.
    const RGBAColor fill = fill_ == Fill::card     ? look.cardFill
                           : fill_ == Fill::list   ? look.listFill
                           : fill_ == Fill::search ? look.searchFill
                                                   : look.sketchBar;
    painter.setPen(fill_ == Fill::list ? QPen(qcolor(look.listBorder), 1) : QPen(Qt::NoPen));
    painter.setBrush(qcolor(fill));
    // The half-unit inset keeps a 1-pixel border on pixel centres so it is not clipped at the
    // edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
}

// ---- PageSymbol ----

PageSymbol::PageSymbol(std::string_view name, QWidget* parent)
    : QWidget(parent), name_(name), palette_(ThemePalette::ember) {
    setFixedSize(72, 72);
}

void PageSymbol::applyPalette(const ThemePalette& palette) {
    palette_ = palette;
    update();
}

void PageSymbol::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(qcolor(palette_.accent, 0.14));
    painter.drawEllipse(QRectF(rect()));
    // The 30 × 30 glyph box starts at 21, leaving 21 on each side of the 72 × 72 wash, so the
    // symbol is centred.
    OnboardingGlyphs::paint(painter, name_, QRectF(21, 21, 30, 30), qcolor(palette_.accent));
}

}  // namespace telvane
