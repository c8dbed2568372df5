/*
 * Draws a player window's top bar. It does this by clearing its row of widgets and rebuilding it
 * whenever an input changes: construction, setLook, refresh, a different chat-unavailable text, or
 * a width change of at least one point. rebuild measures text in the same fonts the labels paint
 * with, passes those widths and the bar's width to PipChromeFace::of, and lays out only the parts
 * the resulting face keeps. Right-hand buttons are made anew on each rebuild and kept in buttons_,
 * which button() reads. Clicks go straight to the Actions callbacks given at construction.
 */
#include "TelvaneUI/Player/PlayerChrome.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "TelvaneCore/Player/PlayerState.h"
#include "TelvaneCore/Tray/InsetHairline.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/SymbolIcons.h"

namespace telvane {

namespace {

// Buttons are squares of the bar's button side, cut to a whole number by the cast.
constexpr int side = static_cast<int>(PipChromeBar::buttonSide);
constexpr int iconPoints = 14;

// Rounds to the nearest whole point, halves away from zero, so 7.5 becomes 8.
int points(double value) { return static_cast<int>(std::lround(value)); }

// Both the fit's measuring and the labels' painting use this font, so the widths the fit counts
// are the widths drawn.
QFont barFont(QFont::Weight weight) {
    QFont font;
    font.setPointSizeF(PipChromeBar::titleSize);
    font.setWeight(weight);
    return font;
}

// Handle, audience and any value outside the switch fall through to Medium.
QFont::Weight weightOf(PipAudienceFormat::BarText style) {
    switch (style) {
        case PipAudienceFormat::BarText::pip: return QFont::Black;
        case PipAudienceFormat::BarText::title: return QFont::DemiBold;
        case PipAudienceFormat::BarText::handle:
        case PipAudienceFormat::BarText::audience: break;
    }
    return QFont::Medium;
}

// The gap between the audience's symbol and its text.
constexpr int symbolGap = 3;

// A vertical hairline in its 2 × 16 frame with 8 points either side.
class ChromeRule final : public QWidget {
public:
    // The inks are taken once from the palette given here, so a new look needs new rules; rebuild
    // makes fresh ones each time.
    ChromeRule(const ThemePalette& palette, QWidget* parent) : QWidget(parent), inks_(InsetHairline::inks(palette)) {
        setFixedSize(points(PipChromeBar::ruleSpan), points(PipChromeBar::ruleLength));
    }

protected:
    // Two one-point columns, dark then light, each the full height, starting ruleGap points in
    // from the left.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int x = points(PipChromeBar::ruleGap);
        painter.fillRect(QRect(x, 0, 1, height()), qcolor(inks_.dark));
        painter.fillRect(QRect(x + 1, 0, 1, height()), qcolor(inks_.light));
    }

private:
    InsetHairline::Inks inks_;
};

// The drawn width of a text in a font, as the bar's fit and its labels count it.
int drawnWidth(const QString& text, const QFont& font) {
    // Rounds the fractional advance up, so 41.2 becomes 42 and the label is never narrower than
    // its measured text.
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

// One line of text cut at its end with an ellipsis by the room the row gives it.
class ChromeText final : public QLabel {
public:
    using QLabel::QLabel;

    // Its whole text's drawn width: what the fit counted.
    QSize sizeHint() const override { return {drawnWidth(text(), font()), QLabel::sizeHint().height()}; }
    // The minimum is the whole text, so a label shrinks below it only when rebuild sets a smaller
    // minimum width from the fit's room.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        // Elides at the label's current width, so any label given less than its text ends in an
        // ellipsis.
        painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
};

}  // namespace

PlayerChrome::PlayerChrome(const PlayerState& state, Actions actions, QWidget* parent)
    : WindowDragHostingView(parent), state_(state), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("player.chrome"));
    setAutoFillBackground(false);
    row_ = new QHBoxLayout(this);
    // Padding only at the two ends and no spacing between items; the rules give the gaps.
    row_->setContentsMargins(points(PipChromeBar::sidePadding), 0, points(PipChromeBar::sidePadding), 0);
    row_->setSpacing(0);
    // The host gives the bar its width; the row never asks for more.
    row_->setSizeConstraint(QLayout::SetNoConstraint);
    // barWidth_ is still 0 here, so this first fit works from zero width until the first resize
    // gives the real one.
    rebuild();
}

// There is no equality check, so every call rebuilds.
void PlayerChrome::setLook(const ThemePalette& palette, NameStyle names) {
    palette_ = palette;
    names_ = names;
    rebuild();
}

void PlayerChrome::refresh() { rebuild(); }

void PlayerChrome::setChatUnavailable(std::optional<std::string> help) {
    // The same help text, or none both times, leaves the bar as it is.
    if (chatUnavailable_ == help) return;
    chatUnavailable_ = std::move(help);
    rebuild();
}

// Gives nullptr for any button the current face puts in no right-hand slot.
QToolButton* PlayerChrome::button(PipChromeBar::Button which) const {
    const auto it = buttons_.find(which);
    return it == buttons_.end() ? nullptr : it->second;
}

void PlayerChrome::resizeEvent(QResizeEvent* event) {
    WindowDragHostingView::resizeEvent(event);
    // A new width may make room for the audience or take it away.
    if (std::abs(event->size().width() - barWidth_) >= 1) {
        // The width is stored before the rebuild, because the fit reads barWidth_.
        barWidth_ = event->size().width();
        rebuild();
    }
}

void PlayerChrome::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Only the background is painted here; the grip, rules, labels and buttons paint themselves.
    painter.fillRect(rect(), qcolor(palette_.bar));
}

QToolButton* PlayerChrome::makeButton(const char* objectName, std::function<void()> action) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromUtf8(objectName));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(side, side);
    b->setIconSize(QSize(iconPoints, iconPoints));
    // The action moves into the lambda; an empty action makes the click do nothing.
    connect(b, &QToolButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
    return b;
}

void PlayerChrome::setButtonFace(QToolButton* b, const PipChromeFace::ButtonFace& face) {
    // The icon is tinted from the current palette, and the help text serves as both tooltip and
    // accessible name.
    b->setIcon(SymbolIcons::icon(face.symbol, qcolor(palette_.readableInk(0.9))));
    b->setToolTip(toQString(face.help));
    b->setAccessibleName(toQString(face.help));
    b->setProperty("symbol", toQString(face.symbol));
    b->setEnabled(face.enabled);
}

QWidget* PlayerChrome::makeRule() { return new ChromeRule(palette_, this); }

void PlayerChrome::rebuild() {
    // Every item is taken out, widgets and the stretch and spacing alike.
    while (QLayoutItem* item = row_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Later: a click on one of them may be what asked for the redraw.
            // Nameless meanwhile, so a look-up by name finds the bar's own.
            w->setObjectName(QString());
            // Hiding takes the old widget off screen at once, even though deleting it waits for
            // the event loop.
            w->hide();
            w->deleteLater();
        }
        // Only the layout item is deleted here; its widget goes through deleteLater above.
        delete item;
    }
    buttons_.clear();

    auto* grip = new QLabel(this);
    // On the paper theme the grip uses the primary text colour at the grip's opacity; every other
    // theme uses white at that opacity.
    const QColor gripInk = palette_.theme == ColorTheme::paper
                               ? qcolor(palette_.textPrimary, PipChromeFace::gripOpacity)
                               : QColor::fromRgbF(1, 1, 1, static_cast<float>(PipChromeFace::gripOpacity));
    grip->setPixmap(
        SymbolIcons::pixmap(PipChromeFace::gripSymbol, points(PipChromeBar::titleSize), gripInk, devicePixelRatioF()));
    // Sets the weight for the style and puts the ink into the palette's WindowText, which
    // ChromeText::paintEvent reads.
    const auto label = [this](const std::string& text, PipAudienceFormat::BarText style, const RGBAColor& ink,
                              const char* name) {
        auto* l = new ChromeText(toQString(text), this);
        l->setObjectName(QString::fromUtf8(name));
        l->setFont(barFont(weightOf(style)));
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, qcolor(ink));
        l->setPalette(p);
        return l;
    };
    // Made before the fit so its width counts in measure.glyphs, even when the face then leaves it
    // out.
    QLabel* pip = label("PiP", PipAudienceFormat::BarText::pip, palette_.live, "player.chrome.pip");

    // The fit works from what this bar draws: its fonts, its grip, its set sizes.
    PipAudienceFormat::Measure measure;
    measure.text = [](std::string_view text, PipAudienceFormat::BarText style) {
        return static_cast<double>(drawnWidth(toQString(text), barFont(weightOf(style))));
    };
    // The fixed glyphs are the grip's width plus the "PiP" label's width.
    measure.glyphs = grip->sizeHint().width() + pip->sizeHint().width();
    // The symbol counts as the rounded title size plus the gap, so a title size of 12 gives 15.
    measure.symbol = points(PipChromeBar::titleSize) + symbolGap;
    face_ = PipChromeFace::of(state_, names_, barWidth_, measure);
    setToolTip(toQString(face_.barHelp));

    row_->addWidget(grip);
    if (face_.streamPicker) {
        row_->addWidget(makeRule());
        QToolButton* picker = makeButton("player.chrome.streamPicker", actions_.toggleStreamPicker);
        setButtonFace(picker, *face_.streamPicker);
        row_->addWidget(picker);
    }
    // What the fit left no room for is not there at all, rather than squeezed.
    if (face_.showsPip) {
        row_->addWidget(makeRule());
        row_->addWidget(pip);
    } else {
        // It never went into the row, so it is deleted here rather than left as a hidden child of
        // the bar.
        delete pip;
    }
    // The handle and the title keep the room the fit left them; below it they end in an ellipsis.
    const auto addText = [&](const std::string& text, PipAudienceFormat::BarText style, const RGBAColor& ink,
                             const char* name, double room) {
        row_->addWidget(makeRule());
        QLabel* l = label(text, style, ink, name);
        // Rounds the room down, so 87.6 becomes 87 and the minimum never exceeds the room the fit
        // gave.
        l->setMinimumWidth(static_cast<int>(std::floor(room)));
        row_->addWidget(l);
    };
    if (face_.showsHandle) {
        addText(face_.handle, PipAudienceFormat::BarText::handle, palette_.textChrome, "player.chrome.handle",
                face_.handleRoom);
    }
    if (face_.showsTitle) {
        addText(face_.title, PipAudienceFormat::BarText::title, palette_.textPrimary, "player.chrome.title",
                face_.titleRoom);
    }
    if (face_.audience) {
        row_->addWidget(makeRule());
        QLabel* audience = label(face_.audience->text, PipAudienceFormat::BarText::audience, palette_.textChrome,
                                 "player.chrome.audience");
        if (face_.audience->symbol) {
            // The symbol and the text share an inner row spaced by symbolGap, the gap
            // measure.symbol counted.
            auto* box = new QWidget(this);
            auto* inner = new QHBoxLayout(box);
            inner->setContentsMargins(0, 0, 0, 0);
            inner->setSpacing(symbolGap);
            auto* symbol = new QLabel(box);
            symbol->setPixmap(SymbolIcons::pixmap(*face_.audience->symbol, points(PipChromeBar::titleSize),
                                                  qcolor(palette_.textChrome), devicePixelRatioF()));
            inner->addWidget(symbol);
            // Reparented into the box so the box's layout places it beside the symbol.
            audience->setParent(box);
            inner->addWidget(audience);
            // The tooltip goes on the box, covering both the symbol and the text.
            box->setToolTip(toQString(face_.audienceHelp));
            row_->addWidget(box);
        } else {
            audience->setToolTip(toQString(face_.audienceHelp));
            row_->addWidget(audience);
        }
    }
    // The stretch pushes the right-hand slots to the far end, and the spacing keeps at least
    // spacerMinimum between them and the text.
    row_->addStretch(1);
    row_->addSpacing(points(PipChromeBar::spacerMinimum));

    using B = PipChromeBar::Button;
    // Object name and action for each button a right-hand slot may hold; wiring.at throws
    // std::out_of_range for any other button.
    const std::map<B, std::pair<const char*, std::function<void()>>> wiring{
        {B::seen, {"player.chrome.seen", actions_.markSeen}},
        {B::audioOnly, {"player.chrome.audioOnly", actions_.toggleAudioOnly}},
        {B::stats, {"player.chrome.stats", actions_.toggleStats}},
        {B::chat, {"player.chrome.chat", actions_.toggleChat}},
        {B::pin, {"player.chrome.pin", actions_.togglePin}},
        {B::close, {"player.chrome.close", actions_.close}},
    };
    for (const auto& slot : face_.rightSlots) {
        // A rule slot only adds a separator and records nothing in buttons_.
        if (slot.kind == PipChromeBar::Slot::Kind::rule) {
            row_->addWidget(makeRule());
            continue;
        }
        const auto& [name, action] = wiring.at(slot.button);
        QToolButton* b = makeButton(name, action);
        // The button's face comes from the window's state and from whether chat can show now.
        setButtonFace(b, PipChromeFace::button(slot.button, state_, chatUnavailable_));
        buttons_[slot.button] = b;
        row_->addWidget(b);
    }
    // Asks for a repaint so the background follows a new palette.
    update();
}

}  // namespace telvane
