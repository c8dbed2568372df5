/*
 * Draws one toast card as a fixed-size translucent widget. The card text and state come from
 * ToastCard::of(), built by rebuild() from the stored status, mode, note, look and time.
 * geometryOf() turns that card into rectangles and wrapped lines; paintEvent() uses them to draw
 * the frame, status pill and text, and layoutControls() uses them to place child ToastButtons for
 * the thumbnail, close control and action chips. A single-shot clock_ rebuilds the card whenever
 * its time-dependent wording changes while the card is visible, and the thumbnail image arrives
 * asynchronously from the given or network loader.
 */
#include "TelvaneUI/Alerts/ToastView.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRadialGradient>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "TelvaneCore/Alerts/ToastLayout.h"
#include "TelvaneCore/Model/BadgeCadence.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

bool onPaper(const ThemePalette& p) { return p.theme == ColorTheme::paper; }

// Black tints on the light theme, white ones elsewhere.
QColor tint(const ThemePalette& p, double paperAlpha, double darkAlpha) {
    // Light themes get black at paperAlpha; every other theme gets white at darkAlpha.
    return onPaper(p) ? qcolor(black, paperAlpha) : qcolor(white, darkAlpha);
}

// Sizes are points of the original layout; at the usual 96 dpi one point is one pixel.
QFont fontOf(double size, QFont::Weight weight, double letterSpacing = 0) {
    QFont font;
    // The 0.75 factor is 72/96: a layout size of 12 becomes a 9-point font, which draws 12 pixels
    // tall at 96 dpi.
    font.setPointSizeF(size * 0.75);
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    if (letterSpacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

// Geometry and painting both call these helpers, so text is measured with the same fonts it is
// drawn with.
QFont pillFont() { return fontOf(10, QFont::ExtraBold, 0.6); }
QFont nameFont() { return fontOf(11, QFont::DemiBold); }
QFont headlineFont() { return fontOf(13.5, QFont::DemiBold); }
QFont noteFont() { return fontOf(11, QFont::Medium); }
QFont chipFont() { return fontOf(12, QFont::Bold); }

// Up to `maxLines` lines of `text` in `width`, the last one elided.
QStringList wrapped(const QString& text, const QFont& font, double width, int maxLines) {
    // Qt breaks the text into lines of the given width. When the loop reaches the last line
    // allowed, it takes all remaining text from that line's start, collapses its whitespace and
    // elides it to the width. A maxLines of 1 therefore elides the whole text on one line, and a
    // maxLines of 0 never hits the limit, keeping every line.
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        if (lines.size() + 1 == maxLines) {
            const QString rest = text.mid(line.textStart());
            lines << QFontMetricsF(font).elidedText(rest.simplified(), Qt::ElideRight, width);
            break;
        }
        // Trimming removes the spaces left at a word-boundary break, so the drawn lines start and
        // end flush.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// The whole card in the card's own coordinates.
struct CardGeometry {
    QRectF thumb;
    QRectF header;
    QRectF close;
    double nameTop = 0;
    double headlineTop = 0;
    double noteTop = 0;
    QStringList headline;
    QStringList note;
    double chipsTop = 0;
    // One rectangle per card chip, in the card's order; layoutControls() pairs them with the chip
    // buttons by index.
    std::vector<QRectF> chips;
    double columnLeft = 0;
    double columnWidth = 0;
};

// The pill is its font's height plus 6 of padding, and a chip is its font's height plus 10.
double pillHeight() { return QFontMetricsF(pillFont()).height() + 6; }
double chipHeight() { return QFontMetricsF(chipFont()).height() + 10; }
double lineHeight(const QFont& font) { return QFontMetricsF(font).lineSpacing(); }

// The thumbnail is 128×96, centred vertically inside the padding; the text column starts after it
// plus the thumbnail gap and runs to the right padding. The column's rows are then stacked and
// centred vertically.
CardGeometry geometryOf(const ToastCard& card) {
    const double pad = ToastLayout::pad;
    const double innerHeight = ToastLayout::height - 2 * pad;
    CardGeometry g;
    g.thumb = QRectF(pad, pad + (innerHeight - 96) / 2, 128, 96);
    g.columnLeft = pad + 128 + ToastLayout::thumbGap;
    g.columnWidth = ToastLayout::width - pad - g.columnLeft;

    // At least 20 high, so the 20×20 close button fits inside the header row.
    const double headerHeight = std::max(pillHeight(), 20.0);
    const double nameHeight = lineHeight(nameFont());
    const double chipsHeight = card.chips.empty() ? 0 : chipHeight();
    g.headline = wrapped(toQString(card.headline), headlineFont(), g.columnWidth, 2);
    if (card.note) g.note = wrapped(toQString(*card.note), noteFont(), g.columnWidth, 2);

    // Recomputed on every call from the current line counts, so re-checking after a re-wrap sees
    // the shorter column.
    const auto columnHeight = [&] {
        double h = headerHeight + ToastLayout::stack + nameHeight + ToastLayout::stack +
                   lineHeight(headlineFont()) * static_cast<double>(g.headline.size());
        if (!g.note.isEmpty()) h += ToastLayout::stack + lineHeight(noteFont()) * static_cast<double>(g.note.size());
        if (!card.chips.empty()) h += ToastLayout::stack + chipsHeight;
        return h;
    };
    // The card never grows: a note gives way first, then the headline's second line.
    while (columnHeight() > innerHeight && g.note.size() > 1) {
        g.note = wrapped(toQString(*card.note), noteFont(), g.columnWidth, 1);
    }
    if (columnHeight() > innerHeight && g.headline.size() > 1) {
        g.headline = wrapped(toQString(card.headline), headlineFont(), g.columnWidth, 1);
    }

    // A column taller than the inner area even after shrinking is pinned to the top padding by the
    // max and overflows at the bottom.
    double y = pad + std::max(0.0, (innerHeight - columnHeight()) / 2);
    g.header = QRectF(g.columnLeft, y, g.columnWidth, headerHeight);
    // The close button sits at the header's right end, centred in its height.
    g.close = QRectF(g.header.right() - 20, y + (headerHeight - 20) / 2, 20, 20);
    y += headerHeight + ToastLayout::stack;
    g.nameTop = y;
    y += nameHeight + ToastLayout::stack;
    g.headlineTop = y;
    y += lineHeight(headlineFont()) * static_cast<double>(g.headline.size());
    if (!g.note.isEmpty()) {
        y += ToastLayout::stack;
        g.noteTop = y;
        y += lineHeight(noteFont()) * static_cast<double>(g.note.size());
    }
    if (!card.chips.empty()) {
        y += ToastLayout::stack;
        g.chipsTop = y;
        double x = g.columnLeft;
        const QFontMetricsF metrics(chipFont());
        for (const auto& chip : card.chips) {
            // Each chip is its label width plus 12 on either side, with 8 between chips. All chips
            // go on one row, and the row does not wrap.
            const double width = metrics.horizontalAdvance(toQString(chip.label)) + 24;
            g.chips.emplace_back(x, y, width, chipsHeight);
            x += width + 8;
        }
    }
    return g;
}

void drawText(QPainter& painter, const QFont& font, const QColor& color, double left, double top,
              const QStringList& lines) {
    painter.setFont(font);
    painter.setPen(color);
    const QFontMetricsF metrics(font);
    // The first baseline is top plus the ascent, and later lines follow at the font's line
    // spacing, the same step geometryOf() uses for line heights.
    double baseline = top + metrics.ascent();
    for (const QString& line : lines) {
        painter.drawText(QPointF(left, baseline), line);
        baseline += metrics.lineSpacing();
    }
}

// A soft dot: the glow of the status pill.
void drawGlowDot(QPainter& painter, QPointF centre, const QColor& ink, double blur) {
    QColor glow = ink;
    // The glow keeps the ink's hue at 45% of its alpha and fades to transparent at radius 3 +
    // blur. A solid dot of radius 3 is drawn over it, so live phases (blur 4) glow out to 7 and
    // others to 5.
    glow.setAlphaF(ink.alphaF() * 0.9f * 0.5f);
    QRadialGradient gradient(centre, 3 + blur);
    gradient.setColorAt(0, glow);
    gradient.setColorAt(1, Qt::transparent);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, 3 + blur, 3 + blur);
    painter.setBrush(ink);
    painter.drawEllipse(centre, 3, 3);
}

// The pill of the header row: a status word with its dot, or an upload badge
// with its play mark. Returns nothing; draws at the left of `row`.
void drawPill(QPainter& painter, const ToastCard& card, StreamPhase phase, const ThemePalette& p, const QRectF& row) {
    const QFont font = pillFont();
    const QFontMetricsF metrics(font);
    const bool upload = card.uploadBadge.has_value();
    const QString word = toQString(upload ? *card.uploadBadge : card.pill.shouted());
    QColor ink;
    QColor bed;
    if (upload) {
        ink = qcolor(p.accent);
        bed = qcolor(p.accentWash);
    } else {
        switch (card.pill.tone) {
            case CardStatusWord::Tone::live: ink = qcolor(p.live); break;
            case CardStatusWord::Tone::accent: ink = qcolor(p.accent); break;
            case CardStatusWord::Tone::quiet: ink = qcolor(p.textFainter); break;
        }
        switch (phase) {
            case StreamPhase::upcoming: bed = qcolor(p.accentWash); break;
            case StreamPhase::live: bed = qcolor(p.liveWash); break;
            case StreamPhase::offline:
            case StreamPhase::ended: bed = qcolor(p.raised); break;
        }
    }
    const double markWidth = 6;
    const double gap = upload ? 5 : 6;
    // The width is 8 padding + 6 for the mark + the gap + the word + 8 padding; a status word 40
    // wide gives 8+6+6+40+8 = 68.
    const double width = 8 + markWidth + gap + metrics.horizontalAdvance(word) + 8;
    const double height = pillHeight();
    const QRectF pill(row.left(), row.center().y() - height / 2, width, height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(bed);
    painter.drawRoundedRect(pill, height / 2, height / 2);

    const QPointF markCentre(pill.left() + 8 + markWidth / 2, pill.center().y());
    if (upload) {
        QPainterPath play;
        play.moveTo(markCentre + QPointF(-2.5, -3.5));
        play.lineTo(markCentre + QPointF(3.5, 0));
        play.lineTo(markCentre + QPointF(-2.5, 3.5));
        play.closeSubpath();
        painter.fillPath(play, ink);
    } else {
        drawGlowDot(painter, markCentre, ink, phase == StreamPhase::live ? 4 : 2);
    }
    painter.setFont(font);
    painter.setPen(ink);
    const double textLeft = pill.left() + 8 + markWidth + gap;
    // The baseline is moved down by half of ascent minus descent, which centres the glyphs on the
    // pill's middle.
    painter.drawText(QPointF(textLeft, pill.center().y() + (metrics.ascent() - metrics.descent()) / 2), word);
}

// The placeholder picture: a television with a play mark.
void drawTelevision(QPainter& painter, QPointF centre, const QColor& ink) {
    QPainterPath screen;
    const QRectF body(centre.x() - 16, centre.y() - 13, 32, 22);
    screen.addRoundedRect(body, 4, 4);
    QPainterPath play;
    play.moveTo(centre + QPointF(-4, -7));
    play.lineTo(centre + QPointF(6, -2));
    play.lineTo(centre + QPointF(-4, 3));
    play.closeSubpath();
    // The play triangle is cut out of the rounded screen, so it shows the thumbnail's background
    // instead of being painted over it. A short bar below the screen forms the stand.
    painter.fillPath(screen.subtracted(play), ink);
    painter.fillRect(QRectF(centre.x() - 9, body.bottom() + 2, 18, 2.5), ink);
}

// A control that is drawn by its owner; it only takes clicks and keys.
class ToastButton : public QAbstractButton {
public:
    using Painter = std::function<void(QPainter&, const QRectF&, bool)>;

    // No focus policy, so clicking a control never gives focus to the tool window.
    ToastButton(Painter paint, QWidget* parent) : QAbstractButton(parent), paint_(std::move(paint)) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Disabled buttons still paint, at 45% opacity.
        if (!isEnabled()) painter.setOpacity(0.45);
        paint_(painter, QRectF(rect()), isDown());
    }

private:
    Painter paint_;
};

}  // namespace

ToastView::ToastView(ChannelStatus status, GroupMode mode, std::optional<std::string> note, ToastLook look,
                     Actions actions, Date now, const ToastImageLoader& loader, QWidget* parent)
    : QWidget(parent),
      status_(std::move(status)),
      mode_(mode),
      note_(std::move(note)),
      look_(std::move(look)),
      actions_(std::move(actions)),
      now_(now) {
    // The size is fixed at the layout size, which is the size the controller places and animates.
    setFixedSize(static_cast<int>(ToastLayout::width), static_cast<int>(ToastLayout::height));
    setAttribute(Qt::WA_TranslucentBackground);
    clock_.setSingleShot(true);
    // The clock is single-shot; tick() re-arms it through updateClock() each time it fires while
    // the card is visible.
    connect(&clock_, &QTimer::timeout, this, [this] { tick(Date::now()); });
    // The card must be built before the buttons below, because their labels, chips and enabled
    // states are read from card_.
    rebuild();

    thumb_ = new ToastButton(
        [this](QPainter& painter, const QRectF& r, bool) {
            // Everything is clipped to a rounded rectangle: a faint tint underneath, then the
            // image scaled to cover the rectangle, or the television placeholder until an image
            // arrives.
            QPainterPath clip;
            clip.addRoundedRect(r, 10, 10);
            painter.setClipPath(clip);
            painter.fillPath(clip, tint(look_.palette, 0.036, 0.06));
            if (!thumbnail_.isNull()) {
                // Aspect fill, cropped by the clip.
                const QSizeF scaled = QSizeF(thumbnail_.size()).scaled(r.size(), Qt::KeepAspectRatioByExpanding);
                const QRectF target(r.center().x() - scaled.width() / 2, r.center().y() - scaled.height() / 2,
                                    scaled.width(), scaled.height());
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawImage(target, thumbnail_);
            } else {
                const QColor ink =
                    onPaper(look_.palette) ? qcolor(look_.palette.textPrimary, 0.35) : qcolor(white, 0.35);
                drawTelevision(painter, r.center(), ink);
            }
        },
        this);
    thumb_->setAccessibleName(toQString(card_.thumbnail.label));
    thumb_->setToolTip(toQString(card_.thumbnail.label));
    connect(thumb_, &QAbstractButton::clicked, this, [this] {
        // A thumbnail that opens a player calls onPlay if set; any other thumbnail click dismisses
        // the card.
        if (card_.thumbnail.opensPlayer) {
            if (actions_.onPlay) actions_.onPlay();
        } else {
            actions_.onDismiss();
        }
    });

    close_ = new ToastButton(
        [this](QPainter& painter, const QRectF& r, bool) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(tint(look_.palette, 0.036, 0.06));
            painter.drawEllipse(r);
            QPen pen(qcolor(look_.palette.textToast), 1.8, Qt::SolidLine, Qt::RoundCap);
            painter.setPen(pen);
            const QPointF c = r.center();
            painter.drawLine(c + QPointF(-3.5, -3.5), c + QPointF(3.5, 3.5));
            painter.drawLine(c + QPointF(-3.5, 3.5), c + QPointF(3.5, -3.5));
        },
        this);
    close_->setAccessibleName(QStringLiteral("Dismiss"));
    close_->setToolTip(QStringLiteral("Dismiss"));
    connect(close_, &QAbstractButton::clicked, this, [this] { actions_.onDismiss(); });

    for (const auto& chip : card_.chips) {
        const NotificationAction action = chip.action;
        const QString label = toQString(chip.label);
        auto* button = new ToastButton(
            [this, action, label](QPainter& painter, const QRectF& r, bool) {
                const ThemePalette& pal = look_.palette;
                QColor fill;
                QColor ink;
                switch (action) {
                    case NotificationAction::pip:
                        fill = tint(pal, 0.072, 0.12);
                        ink = onPaper(pal) ? qcolor(pal.textPrimary) : qcolor(white);
                        break;
                    case NotificationAction::watch:
                        fill = qcolor(card_.live ? pal.live : pal.accent);
                        ink = qcolor(card_.live ? pal.inkOnLive : pal.inkOnAccent);
                        break;
                    case NotificationAction::channel:
                        fill = qcolor(pal.accent);
                        ink = qcolor(pal.inkOnAccent);
                        break;
                }
                painter.setPen(Qt::NoPen);
                painter.setBrush(fill);
                painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);
                painter.setFont(chipFont());
                painter.setPen(ink);
                painter.drawText(r, Qt::AlignCenter, label);
            },
            this);
        // The object name is the action's text, which chip() matches to find the button again.
        button->setObjectName(toQString(textOf(action)));
        button->setAccessibleName(label);
        button->setEnabled(chip.enabled);
        connect(button, &QAbstractButton::clicked, this, [this, action] { press(action); });
        chips_.push_back(button);
    }
    thumb_->setEnabled(card_.thumbnail.enabled);
    // Placed only after every button exists, so each chip gets the rectangle at its index.
    layoutControls();

    if (card_.thumbnail.address) {
        // With no loader given, the shared network loader is used. The QPointer makes a late
        // result for a destroyed card do nothing, and a null image leaves the placeholder in
        // place.
        const ToastImageLoader& load = loader ? loader : networkImageLoader();
        QPointer<ToastView> self(this);
        load(*card_.thumbnail.address, this, [self](QImage image) {
            if (!self || image.isNull()) return;
            self->thumbnail_ = std::move(image);
            self->thumb_->update();
        });
    }
}

QAbstractButton* ToastView::thumbnailButton() const { return thumb_; }
QAbstractButton* ToastView::closeButton() const { return close_; }

// A linear search over the chip buttons by object name; returns null when the card has no chip for
// that action, and the first match if two share one.
QAbstractButton* ToastView::chip(NotificationAction action) const {
    for (QAbstractButton* button : chips_) {
        if (button->objectName() == toQString(textOf(action))) return button;
    }
    return nullptr;
}

// Rebuilds the card text from the stored inputs and now_; the constructor calls this and so does
// each clock tick.
void ToastView::rebuild() { card_ = ToastCard::of(status_, mode_, note_, look_.names, look_.scheduleClock, now_); }

void ToastView::layoutControls() {
    const CardGeometry g = geometryOf(card_);
    thumb_->setGeometry(g.thumb.toRect());
    close_->setGeometry(g.close.toRect());
    for (std::size_t i = 0; i < chips_.size() && i < g.chips.size(); ++i) chips_[i]->setGeometry(g.chips[i].toRect());
}

void ToastView::tick(Date now) {
    now_ = now;
    rebuild();
    update();
    // The clock is re-armed only while visible, so a hidden card does not keep rebuilding.
    if (isVisible()) updateClock();
}

void ToastView::updateClock() {
    if (!card_.needsClock) {
        clock_.stop();
        return;
    }
    // The delay runs until the card's time-dependent wording next changes, with at least 50 ms and
    // rounded up to whole milliseconds: 0 s gives 50 ms, and 1.2341 s gives 1235 ms.
    const double seconds = std::max(BadgeCadence::secondsUntilChange(card_.clockStarts, Date::now()), 0.05);
    clock_.start(static_cast<int>(std::ceil(seconds * 1000)));
}

void ToastView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A card that needs the clock and has no timer running is rebuilt right away, so time that
    // passed since construction or while hidden shows on the first frame; otherwise the clock is
    // only re-armed.
    if (card_.needsClock && !clock_.isActive()) {
        tick(Date::now());
    } else {
        updateClock();
    }
}

void ToastView::hideEvent(QHideEvent* event) {
    clock_.stop();
    QWidget::hideEvent(event);
}

void ToastView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // The controller installs this hook only for phases that allow picture-in-picture.
    if (actions_.onPointerEntered) actions_.onPointerEntered();
}

void ToastView::press(NotificationAction action) {
    switch (action) {
        case NotificationAction::pip:
            if (actions_.onPlay) actions_.onPlay();
            break;
        case NotificationAction::watch:
            // The toast stays; it leaves by its dwell or a dismissing control.
            if (card_.watchURL && actions_.openURL) actions_.openURL(*card_.watchURL);
            break;
        case NotificationAction::channel:
            if (card_.channelURL && actions_.openURL) actions_.openURL(*card_.channelURL);
            // Channel opens the channel page when the card has one, and dismisses the card in
            // either case.
            actions_.onDismiss();
            break;
    }
}

void ToastView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemePalette& p = look_.palette;
    const CardGeometry g = geometryOf(card_);

    // The half-pixel inset puts the 1-pixel border on pixel centres, so it draws sharp inside the
    // widget.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The border uses the bright live colour while the card is live and a faint accent otherwise.
    painter.setPen(QPen(card_.live ? qcolor(p.liveBright, 0.7) : qcolor(p.accent, 0.45), 1));
    painter.setBrush(qcolor(p.chrome));
    painter.drawRoundedRect(bounds, 16, 16);

    // The pill takes the header row's room left of the close button.
    drawPill(painter, card_, status_.phase, p, g.header.adjusted(0, 0, -(20 + ToastLayout::header), 0));

    // The channel name always takes one line, elided to the column width.
    const QString name =
        QFontMetricsF(nameFont()).elidedText(toQString(card_.channelName), Qt::ElideRight, g.columnWidth);
    drawText(painter, nameFont(), qcolor(p.accentWarm), g.columnLeft, g.nameTop, {name});
    drawText(painter, headlineFont(), qcolor(p.textPrimary), g.columnLeft, g.headlineTop, g.headline);
    if (!g.note.isEmpty()) drawText(painter, noteFont(), qcolor(p.textToast), g.columnLeft, g.noteTop, g.note);
}

ToastImageLoader networkImageLoader() {
    return [](const std::string& url, QObject* context, std::function<void(QImage)> done) {
        // One network manager is created on first use and parented to the application, so every
        // card shares it.
        static QNetworkAccessManager* network = nullptr;
        if (network == nullptr) network = new QNetworkAccessManager(QCoreApplication::instance());
        QNetworkReply* reply = network->get(QNetworkRequest(QUrl(toQString(url))));
        // The reply goes when it finishes, whether or not the card is still there.
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
        // The card is the connection's context, so if the card is destroyed before the reply
        // finishes, done is never called.
        QObject::connect(reply, &QNetworkReply::finished, context, [reply, done = std::move(done)] {
            QImage image;
            // A failed request, or data that does not decode, yields a null image, which the card
            // ignores.
            if (reply->error() == QNetworkReply::NoError) image.loadFromData(reply->readAll());
            done(std::move(image));
        });
    };
}

}  // namespace telvane
