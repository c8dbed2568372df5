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

// The drawn bar: wifi, battery, the status icon in an accent frame with an
// arrow under it pointing up, search and a clock.
class BarSketch : public QWidget {
public:
    BarSketch(MenuBarPage::StatusIconImage icon, QWidget* parent)
        : QWidget(parent), icon_(std::move(icon)), palette_(ThemePalette::ember) {
        setFixedSize(250, 30 + 4 + 22);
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
        const QFont clockFont = onboardingFont(12, QFont::Medium);
        const QString clock = toQString(OnboardingTexts::sketchClock);
        const int clockWidth = QFontMetrics(clockFont).horizontalAdvance(clock);
        // Items 14 apart, 16 in from the bar's ends; the icon is 18 + 2 × 5.
        const double itemsWidth = 16 + 14 + 18 + 14 + 28 + 14 + 16 + 14 + clockWidth;
        const double barWidth = itemsWidth + 32;
        const QRectF bar((width() - barWidth) / 2, 0, barWidth, 30);
        painter.setPen(Qt::NoPen);
        painter.setBrush(qcolor(look.sketchBar));
        painter.drawRoundedRect(bar, 8, 8);
        double x = bar.left() + 16;
        const double middle = bar.center().y();
        OnboardingGlyphs::paint(painter, "wifi", QRectF(x, middle - 8, 16, 16), ink);
        x += 16 + 14;
        OnboardingGlyphs::paint(painter, "battery.75percent", QRectF(x, middle - 9, 18, 18), ink);
        x += 18 + 14;
        const QRectF frame(x, middle - 14, 28, 28);
        painter.setBrush(qcolor(palette_.accent, 0.22));
        painter.drawRoundedRect(frame, 6, 6);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(accent, 1.5));
        painter.drawRoundedRect(frame.adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
        if (icon_) {
            const QImage image = icon_(!OnboardingLook::isLight(palette_), 36);
            painter.drawImage(frame.adjusted(5, 5, -5, -5), image);
        }
        OnboardingGlyphs::paint(painter, "arrow.up", QRectF(frame.center().x() - 8, frame.bottom() + 6, 16, 16),
                                accent);
        x += 28 + 14;
        OnboardingGlyphs::paint(painter, "magnifyingglass", QRectF(x, middle - 8, 16, 16), ink);
        x += 16 + 14;
        painter.setPen(ink);
        painter.setFont(clockFont);
        painter.drawText(QRectF(x, bar.top(), clockWidth + 2, 30), Qt::AlignVCenter | Qt::AlignLeft, clock);
    }

private:
    MenuBarPage::StatusIconImage icon_;
    ThemePalette palette_;
};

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
    sketch_ = new BarSketch(std::move(statusIcon), this);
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
        text->setProperty("hintLine", toQString(hint.line));
        hints_ << text;
        row->addWidget(text, 1);
        rows->addLayout(row);
    }
    addCentred(layout, card_);
    layout->addStretch(1);
    applyPalette(ThemePalette::ember);
}

void MenuBarPage::applyPalette(const ThemePalette& palette) {
    static_cast<BarSketch*>(sketch_)->setLook(palette);
    header_->applyPalette(palette);
    card_->applyPalette(palette);
    paintLabel(heading_, palette.textLabel);
    for (QLabel* hint : hints_) {
        paintLabel(hint, palette.textSecondary);
        hint->setText(hintText(toStdString(hint->property("hintLine").toString()), palette));
    }
    for (OnboardingGlyph* symbol : hintSymbols_) symbol->setColour(qcolor(palette.accent));
}

}  // namespace telvane
