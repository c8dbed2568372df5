/*
 * Builds the page that shows where the program sits once setup ends: a hand-drawn desktop panel, a
 * header, and a card listing OnboardingTexts::hints, each as a symbol beside rich text. The panel
 * is laid out in fixed pixels, with start items placed from the left and tray items from the
 * right; the status icon comes from a callback at paint time. applyPalette is where colours are
 * set: it repaints the sketch, recolours the header, card, heading and symbols, and rebuilds each
 * hint's HTML because the head's colour is written inline. The constructor calls it with the ember
 * palette.
 */
#include "TelvaneUI/Onboarding/MenuBarPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "TelvaneCore/Onboarding/OnboardingLook.h"
#include "TelvaneCore/Onboarding/OnboardingTexts.h"
#include "TelvaneUI/Onboarding/OnboardingStyle.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// The drawn panel of a Linux desktop, as at the bottom of a screen: the
// application menu's button and two windows' buttons at its start, the
// system tray at its end (network, sound, the status icon in an accent
// frame with an arrow above it pointing down at it) and the clock.
class TraySketch : public QWidget {
public:
    static constexpr int barWidth = 440;
    static constexpr int barHeight = 30;
    // The widget is 440 wide and 26 + 30 high; the top 26 pixels hold the arrow pointing down at
    // the status icon.
    static constexpr int arrowRoom = 26;

    // Starts on the ember palette until setLook is called.
    TraySketch(MenuBarPage::StatusIconImage icon, QWidget* parent)
        : QWidget(parent), icon_(std::move(icon)), palette_(ThemePalette::ember) {
        setFixedSize(barWidth, arrowRoom + barHeight);
        setAccessibleName(toQString(OnboardingTexts::sketchLabel()));
    }
    void setLook(const ThemePalette& palette) {
        palette_ = palette;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const OnboardingLook look = OnboardingLook::of(palette_);
        const QColor ink = qcolor(palette_.textPrimary);
        const QColor accent = qcolor(palette_.accent);
        const QRectF bar(0, arrowRoom, barWidth, barHeight);
        const double middle = bar.center().y();
        painter.setPen(Qt::NoPen);
        painter.setBrush(qcolor(look.sketchBar));
        painter.drawRoundedRect(bar, 8, 8);

        // The start: the application menu, then two windows' buttons.
        double x = bar.left() + 12;
        OnboardingGlyphs::paint(painter, "square.grid.3x3", QRectF(x, middle - 8, 16, 16), ink);
        x += 16 + 12;
        // Two window buttons, 76 wide with an 8-pixel gap, differing only in the length of the
        // line standing for their title: 30 and 22.
        for (const double length : {30.0, 22.0}) {
            const QRectF button(x, middle - 10, 76, 20);
            painter.setPen(Qt::NoPen);
            painter.setBrush(qcolor(look.secondaryFill));
            painter.drawRoundedRect(button, 5, 5);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(ink, 1.2));
            painter.drawRoundedRect(QRectF(button.left() + 8, middle - 4, 10, 8), 1.5, 1.5);
            painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(button.left() + 25, middle), QPointF(button.left() + 25 + length, middle));
            x += 76 + 8;
        }

        // The end, from the right: the clock, the status icon, sound, network.
        const QFont clockFont = onboardingFont(12, QFont::Medium);
        const QString clock = toQString(OnboardingTexts::sketchClock);
        const int clockWidth = QFontMetrics(clockFont).horizontalAdvance(clock);
        // The clock is placed by its measured width so that it ends 14 pixels from the bar's right
        // edge, at 426 on the 440 bar.
        double right = bar.right() - 14 - clockWidth;
        painter.setPen(ink);
        painter.setFont(clockFont);
        painter.drawText(QRectF(right, bar.top(), clockWidth + 2, barHeight), Qt::AlignVCenter | Qt::AlignLeft, clock);
        // Next come a 14-pixel gap and the 24-pixel frame. Example: a 40-pixel clock starts at
        // 386, so the frame spans 348–372.
        right -= 14 + 24;
        const QRectF frame(right, middle - 12, 24, 24);
        painter.setPen(Qt::NoPen);
        painter.setBrush(qcolor(palette_.accent, 0.22));
        painter.drawRoundedRect(frame, 6, 6);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(accent, 1.5));
        painter.drawRoundedRect(frame.adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
        if (icon_) {
            // The callback is asked for the dark variant when the palette isn't light, at 32
            // pixels, and the result is drawn into the frame's 16-pixel inner square.
            const QImage image = icon_(!OnboardingLook::isLight(palette_), 32);
            painter.drawImage(frame.adjusted(4, 4, -4, -4), image);
        }
        // The arrow sits centred over the frame at y = 2, inside the 26-pixel room above the bar.
        OnboardingGlyphs::paint(painter, "arrow.down", QRectF(frame.center().x() - 9, 2, 18, 18), accent);
        // Sound goes 12 pixels left of the frame and network 10 left of sound, each glyph 16 wide;
        // with the frame at 348, they start at 320 and 294.
        right -= 12 + 16;
        OnboardingGlyphs::paint(painter, "speaker.wave.2", QRectF(right, middle - 8, 16, 16), ink);
        right -= 10 + 16;
        OnboardingGlyphs::paint(painter, "wifi", QRectF(right, middle - 8, 16, 16), ink);
    }

private:
    MenuBarPage::StatusIconImage icon_;
    ThemePalette palette_;
};

// Splits a hint into head and rest, escapes both for HTML, and bolds the head in textPrimary,
// adding the rest after a dash. A hint with an empty rest is just the bold head. Because the
// colour is inline, the HTML must be rebuilt on every palette change.
QString hintText(std::string_view line, const ThemePalette& palette) {
    const auto parts = OnboardingTexts::splitHint(line);
    QString html = QStringLiteral("<span style=\"font-weight:600; color:%1\">%2</span>")
                       .arg(qcolor(palette.textPrimary).name(QColor::HexArgb), toQString(parts.head).toHtmlEscaped());
    if (!parts.rest.empty()) html += QStringLiteral(" — ") + toQString(parts.rest).toHtmlEscaped();
    return html;
}

}  // namespace

MenuBarPage::MenuBarPage(StatusIconImage statusIcon, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 26, 40, 18);
    layout->setSpacing(18);
    layout->addStretch(1);
    sketch_ = new TraySketch(std::move(statusIcon), this);
    sketch_->setObjectName(QStringLiteral("setup.sketch"));
    layout->addWidget(sketch_, 0, Qt::AlignHCenter);
    header_ = new OnboardingHeader(toQString(OnboardingTexts::menuBarTitle()),
                                   toQString(OnboardingTexts::menuBarMessage()), this);
    layout->addWidget(header_);

    card_ = new OnboardingCard(OnboardingCard::Fill::card, 12, this);
    card_->setMaximumWidth(460);
    auto* rows = new QVBoxLayout(card_);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(9);
    // Shown in upper case with 0.6-pixel letter spacing.
    heading_ = new QLabel(toQString(OnboardingTexts::moreInSettings).toUpper(), card_);
    QFont headingFont = onboardingFont(11, QFont::DemiBold);
    headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    heading_->setFont(headingFont);
    rows->addWidget(heading_);
    for (const auto& hint : OnboardingTexts::hints) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        // A hint's symbol, 18 wide, on the first line of its text.
        auto* symbol = new OnboardingGlyph(hint.symbol, 18, 2, Qt::white, card_);
        hintSymbols_ << symbol;
        row->addWidget(symbol, 0, Qt::AlignTop);
        auto* text = new QLabel(card_);
        text->setFont(onboardingFont(12.5));
        text->setWordWrap(true);
        text->setTextFormat(Qt::RichText);
        // The raw line is kept on the label as a property so applyPalette can rebuild its coloured
        // HTML; the label stays empty until then.
        text->setProperty("hintLine", toQString(hint.line));
        hints_ << text;
        row->addWidget(text, 1);
        rows->addLayout(row);
    }
    addCentred(layout, card_);
    layout->addStretch(1);
    // Fills in the hint texts and all colours; without this call the hint labels would have no
    // text.
    applyPalette(ThemePalette::ember);
}

void MenuBarPage::applyPalette(const ThemePalette& palette) {
    // The cast holds because the constructor only ever sets sketch_ to a TraySketch.
    static_cast<TraySketch*>(sketch_)->setLook(palette);
    header_->applyPalette(palette);
    card_->applyPalette(palette);
    paintLabel(heading_, palette.textLabel);
    for (QLabel* hint : hints_) {
        paintLabel(hint, palette.textSecondary);
        // The head's colour is written into the rebuilt HTML from this palette.
        hint->setText(hintText(toStdString(hint->property("hintLine").toString()), palette));
    }
    for (OnboardingGlyph* symbol : hintSymbols_) symbol->setColour(qcolor(palette.accent));
}

}  // namespace telvane
