#include "TelvaneUI/Player/PlayerChrome.h"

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

constexpr int side = static_cast<int>(PipChromeBar::buttonSide);
constexpr int iconPoints = 14;
// A squeezed handle or title keeps room for a letter and its ellipsis.
constexpr int squeezedTextWidth = 24;

int points(double value) { return static_cast<int>(std::lround(value)); }

QFont barFont(QFont::Weight weight) {
    QFont font;
    font.setPointSizeF(PipChromeBar::titleSize);
    font.setWeight(weight);
    return font;
}

// A vertical hairline in its 2 × 16 frame with 8 points either side.
class ChromeRule final : public QWidget {
public:
    ChromeRule(const ThemePalette& palette, QWidget* parent) : QWidget(parent), inks_(InsetHairline::inks(palette)) {
        setFixedSize(points(PipChromeBar::ruleSpan), points(PipChromeBar::ruleLength));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int x = points(PipChromeBar::ruleGap);
        painter.fillRect(QRect(x, 0, 1, height()), qcolor(inks_.dark));
        painter.fillRect(QRect(x + 1, 0, 1, height()), qcolor(inks_.light));
    }

private:
    InsetHairline::Inks inks_;
};

// One line of text cut at its end with an ellipsis by the room the row gives it.
class ChromeText final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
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
    row_->setContentsMargins(points(PipChromeBar::sidePadding), 0, points(PipChromeBar::sidePadding), 0);
    row_->setSpacing(0);
    // The host gives the bar its width; the row never asks for more.
    row_->setSizeConstraint(QLayout::SetNoConstraint);
    rebuild();
}

void PlayerChrome::setLook(const ThemePalette& palette, NameStyle names) {
    palette_ = palette;
    names_ = names;
    rebuild();
}

void PlayerChrome::refresh() { rebuild(); }

void PlayerChrome::setChatUnavailable(std::optional<std::string> help) {
    if (chatUnavailable_ == help) return;
    chatUnavailable_ = std::move(help);
    rebuild();
}

QToolButton* PlayerChrome::button(PipChromeBar::Button which) const {
    const auto it = buttons_.find(which);
    return it == buttons_.end() ? nullptr : it->second;
}

void PlayerChrome::resizeEvent(QResizeEvent* event) {
    WindowDragHostingView::resizeEvent(event);
    // A new width may make room for the audience or take it away.
    if (std::abs(event->size().width() - barWidth_) >= 1) {
        barWidth_ = event->size().width();
        rebuild();
    }
}

void PlayerChrome::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), qcolor(palette_.bar));
}

QToolButton* PlayerChrome::makeButton(const char* objectName, std::function<void()> action) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromUtf8(objectName));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(side, side);
    b->setIconSize(QSize(iconPoints, iconPoints));
    connect(b, &QToolButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
    return b;
}

void PlayerChrome::setButtonFace(QToolButton* b, const PipChromeFace::ButtonFace& face) {
    b->setIcon(SymbolIcons::icon(face.symbol, qcolor(palette_.readableInk(0.9))));
    b->setToolTip(toQString(face.help));
    b->setAccessibleName(toQString(face.help));
    b->setProperty("symbol", toQString(face.symbol));
    b->setEnabled(face.enabled);
}

QWidget* PlayerChrome::makeRule() { return new ChromeRule(palette_, this); }

void PlayerChrome::rebuild() {
    face_ = PipChromeFace::of(state_, names_, barWidth_);
    while (QLayoutItem* item = row_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Later: a click on one of them may be what asked for the redraw.
            // Nameless meanwhile, so a look-up by name finds the bar's own.
            w->setObjectName(QString());
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    buttons_.clear();
    setToolTip(toQString(face_.barHelp));

    auto* grip = new QLabel(this);
    const QColor gripInk = palette_.theme == ColorTheme::paper
                               ? qcolor(palette_.textPrimary, PipChromeFace::gripOpacity)
                               : QColor::fromRgbF(1, 1, 1, static_cast<float>(PipChromeFace::gripOpacity));
    grip->setPixmap(
        SymbolIcons::pixmap(PipChromeFace::gripSymbol, points(PipChromeBar::titleSize), gripInk, devicePixelRatioF()));
    row_->addWidget(grip);
    if (face_.streamPicker) {
        row_->addWidget(makeRule());
        QToolButton* picker = makeButton("player.chrome.streamPicker", actions_.toggleStreamPicker);
        setButtonFace(picker, *face_.streamPicker);
        row_->addWidget(picker);
    }
    row_->addWidget(makeRule());
    const auto label = [this](const std::string& text, QFont::Weight weight, const RGBAColor& ink, const char* name) {
        auto* l = new ChromeText(toQString(text), this);
        l->setObjectName(QString::fromUtf8(name));
        l->setFont(barFont(weight));
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, qcolor(ink));
        l->setPalette(p);
        return l;
    };
    row_->addWidget(label("PiP", QFont::Black, palette_.live, "player.chrome.pip"));
    row_->addWidget(makeRule());
    QLabel* handle = label(face_.handle, QFont::Medium, palette_.textChrome, "player.chrome.handle");
    // The handle and the title give way first, down to their ellipsis.
    handle->setMinimumWidth(std::min(handle->sizeHint().width(), squeezedTextWidth));
    row_->addWidget(handle);
    row_->addWidget(makeRule());
    QLabel* title = label(face_.title, QFont::DemiBold, palette_.textPrimary, "player.chrome.title");
    title->setMinimumWidth(std::min(title->sizeHint().width(), squeezedTextWidth));
    row_->addWidget(title);
    if (face_.audience) {
        row_->addWidget(makeRule());
        std::string text = face_.audience->text;
        QLabel* audience = label(text, QFont::Medium, palette_.textChrome, "player.chrome.audience");
        if (face_.audience->symbol) {
            audience->setText(QString());
            auto* box = new QWidget(this);
            auto* inner = new QHBoxLayout(box);
            inner->setContentsMargins(0, 0, 0, 0);
            inner->setSpacing(3);
            auto* symbol = new QLabel(box);
            symbol->setPixmap(SymbolIcons::pixmap(*face_.audience->symbol, points(PipChromeBar::titleSize),
                                                  qcolor(palette_.textChrome), devicePixelRatioF()));
            inner->addWidget(symbol);
            audience->setText(toQString(text));
            audience->setParent(box);
            inner->addWidget(audience);
            box->setToolTip(toQString(face_.audienceHelp));
            row_->addWidget(box);
        } else {
            audience->setToolTip(toQString(face_.audienceHelp));
            row_->addWidget(audience);
        }
    }
    row_->addStretch(1);
    row_->addSpacing(points(PipChromeBar::spacerMinimum));

    using B = PipChromeBar::Button;
    const std::map<B, std::pair<const char*, std::function<void()>>> wiring{
        {B::seen, {"player.chrome.seen", actions_.markSeen}},
        {B::audioOnly, {"player.chrome.audioOnly", actions_.toggleAudioOnly}},
        {B::stats, {"player.chrome.stats", actions_.toggleStats}},
        {B::chat, {"player.chrome.chat", actions_.toggleChat}},
        {B::pin, {"player.chrome.pin", actions_.togglePin}},
        {B::close, {"player.chrome.close", actions_.close}},
    };
    for (const auto& slot : face_.rightSlots) {
        if (slot.kind == PipChromeBar::Slot::Kind::rule) {
            row_->addWidget(makeRule());
            continue;
        }
        const auto& [name, action] = wiring.at(slot.button);
        QToolButton* b = makeButton(name, action);
        setButtonFace(b, PipChromeFace::button(slot.button, state_, chatUnavailable_));
        buttons_[slot.button] = b;
        row_->addWidget(b);
    }
    // The title gives way before the handle: what the row can spare keeps the handle whole.
    const int spare = width() - row_->minimumSize().width();
    if (spare > 0) handle->setMinimumWidth(std::min(handle->sizeHint().width(), handle->minimumWidth() + spare));
    update();
}

}  // namespace telvane
