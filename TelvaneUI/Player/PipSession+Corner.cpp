// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PipSession.h"

#include <QFontMetricsF>
#include <QToolButton>

#include "TelvaneCore/Model/DailyUpload.h"
#include "TelvaneUI/Player/PipOverlayButton.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// Chip background alpha. The style sheet truncates it, so 0.55 × 255 becomes 140.
constexpr double liveChipFillAlpha = 0.55;
constexpr int liveChipRadius = 8;
// Starting font size of the chip before liveChipFontPoints shrinks it to fit.
constexpr int liveChipPoints = 11;
// The text's room inside the chip's fixed width.
constexpr double liveChipInset = 4;

// The chip's size, smaller where a longer word ("BEHIND") would not fit its width.
double liveChipFontPoints(const QString& title, const QFont& base, double width) {
    QFont font = base;
    font.setWeight(QFont::Black);
    double points = liveChipPoints;
    // Steps down from 11 in half-point steps until the Black-weight title fits within width minus
    // 8. For example, a width of 40 leaves 32 for the text. If nothing larger fits, the loop ends
    // and returns 6, even if the text still overflows.
    for (; points > 6; points -= 0.5) {
        font.setPointSizeF(points);
        if (QFontMetricsF(font).horizontalAdvance(title) <= width - 2 * liveChipInset) break;
    }
    return points;
}

void placeCornerButton(QWidget& button, const std::optional<Rect>& frame) {
    // With no frame the button keeps its old geometry. Hiding it is left to the chrome view
    // predicates.
    if (!frame) return;
    button.setGeometry(QRectF(frame->x, frame->y, frame->width, frame->height).toRect());
    button.raise();
}

}  // namespace

PipCornerButtons PipSession::cornerButtons() const {
    // Snapshots session state into a value from which the like display, heart and chip frames and
    // chip text are all derived. Content stays default when there is no window, and each caller
    // rebuilds it, so results always reflect current state.
    PipCornerButtons buttons;
    if (window_) buttons.content = Size{static_cast<double>(window_->width()), static_cast<double>(window_->height())};
    buttons.isLocal = isLocal();
    buttons.uploadRow = state_.status() && DailyUpload::isUploadRow(state_.status()->snapshot);
    buttons.like = state_.like();
    buttons.liveEdge = state_.liveEdge;
    return buttons;
}

PipLikeDisplay PipSession::likeDisplay() const { return cornerButtons().likeDisplay(); }
std::optional<Rect> PipSession::liveChipFrame() const { return cornerButtons().chipFrame(); }
PipOverlayButton* PipSession::likeButton() const { return likeButton_; }
QToolButton* PipSession::liveChip() const { return liveChip_; }

void PipSession::buildCornerButtons() {
    // Returns early once likeButton_ exists, so repeated calls build the buttons only once. It
    // also returns when there is no window or child windows to host them.
    if (!window_ || !children_ || likeButton_) return;
    QPointer<PipSession> self(this);
    likeButton_ = new PipOverlayButton(window_);
    likeButton_->setObjectName(QStringLiteral("player.like"));
    likeButton_->setAccessibleName(toQString(PipCornerRow::likeLabel));
    likeButton_->setToolTip(toQString(PipCornerRow::likeLabel));
    likeButton_->onScroll = [self](double dy, bool precise) {
        if (self) self->scrollVolume(dy, precise);
    };
    connect(likeButton_, &QToolButton::clicked, this, [self] {
        if (self) self->likeClicked();
    });

    liveChip_ = new QToolButton(window_);
    liveChip_->setObjectName(QStringLiteral("player.liveChip"));
    liveChip_->setAutoRaise(true);
    liveChip_->setCursor(Qt::PointingHandCursor);
    connect(liveChip_, &QToolButton::clicked, this, [self] {
        if (self) self->liveChipClicked();
    });

    // Each button shows only with the chrome, and only if its own state says so: a like display
    // other than hidden, or chipShows.
    children_->addChromeView(likeButton_, [self](bool shown) {
        return shown && self && self->cornerButtons().likeDisplay() != PipLikeDisplay::hidden;
    });
    children_->addChromeView(liveChip_,
                             [self](bool shown) { return shown && self && self->cornerButtons().chipShows(); });
    refreshLikeButton();
}

void PipSession::tearDownCornerButtons() {
    // data() takes the raw widget from the guarded pointer. A button already deleted comes back
    // null and is skipped.
    for (QWidget* button : {static_cast<QWidget*>(likeButton_.data()), static_cast<QWidget*>(liveChip_.data())}) {
        if (!button) continue;
        button->disconnect(this);
        button->hide();
        button->deleteLater();
    }
    likeButton_ = nullptr;
    liveChip_ = nullptr;
}

void PipSession::likeClicked() {
    if (torn()) return;
    PipLikeControl like = state_.like();
    // clicked() decides, on a copy, whether the click counts. Only then is the new state stored
    // and the page told to like.
    if (!like.clicked()) return;
    state_.setLike(like);
    bridge_.run(PipPageCall::like());
    refreshLikeButton();
}

void PipSession::receiveLikeReport(PipLike report) {
    PipLikeControl like = state_.like();
    like.received(report);
    // An unchanged report stops here, sparing a redraw and a relayout.
    if (like == state_.like()) return;
    state_.setLike(like);
    refreshLikeButton();
}

void PipSession::refreshLikeButton() {
    if (likeButton_) {
        const PipCornerButtons buttons = cornerButtons();
        likeButton_->setSymbol(std::string(symbol(buttons.likeDisplay())));
        likeButton_->setAccessibleDescription(toQString(buttons.heartValue().value_or("")));
    }
    layoutCornerButtons();
}

void PipSession::noteLiveEdge(const PipLiveEdge::Reading& reading) {
    if (torn()) return;
    // The sample bundles the reading with liveness, stall state, the rejoin setting and the time,
    // so PipLiveEdge alone decides whether to seek.
    const PipLiveEdge::Sample sample{reading, treatsAsLive(), state_.stalled, PlayerController::liveRejoin,
                                     scheduler_->now()};
    if (state_.liveEdge.apply(sample) == PipLiveEdge::Verdict::seek) {
        TelLog::player().notice("seeked to live edge: was {}", PipLiveEdge::summary(reading));
        bridge_.run(PipPageCall::seekToLive());
    }
    // The chip is refreshed on every reading, whether or not a seek happened.
    refreshLiveChip();
}

void PipSession::liveChipClicked() {
    // Clicks are ignored unless the session counts as live. The seek time is recorded so the
    // live-edge logic knows a seek just happened.
    if (torn() || !treatsAsLive()) return;
    bridge_.run(PipPageCall::seekToLive());
    state_.liveEdge.seeked(scheduler_->now());
    refreshLiveChip();
}

void PipSession::resetLiveEdge() {
    // A fresh PipLiveEdge clears the chip's history along with the stall flag.
    state_.liveEdge = PipLiveEdge{};
    state_.stalled = false;
    refreshLiveChip();
}

void PipSession::refreshLiveChip() {
    if (liveChip_) {
        const PipCornerButtons buttons = cornerButtons();
        // Text and style change only while there is a title. The tooltip and accessible name below
        // are updated either way.
        if (const auto title = buttons.chipTitle()) {
            const QColor ink = qcolor(shared_.palette.inkNS(PipCornerButtons::chipInk(buttons.chip())));
            const QString text = toQString(*title);
            // Without a frame the width falls back to liveWidth, so the font still shrinks to a
            // sensible fit.
            const double width = buttons.chipFrame() ? buttons.chipFrame()->width : PipCornerRow::liveWidth;
            liveChip_->setText(text);
            liveChip_->setAccessibleDescription(text);
            liveChip_->setStyleSheet(
                QStringLiteral("QToolButton { background: rgba(0, 0, 0, %1); border: none; border-radius: %2px; "
                               "color: %3; font-size: %4pt; font-weight: 900; padding: 0px; }")
                    .arg(static_cast<int>(liveChipFillAlpha * 255))
                    .arg(liveChipRadius)
                    .arg(ink.name())
                    .arg(liveChipFontPoints(text, liveChip_->font(), width)));
        }
        liveChip_->setToolTip(toQString(buttons.chipHelp().value_or("")));
        liveChip_->setAccessibleName(toQString(buttons.chipLabel()));
    }
    layoutCornerButtons();
}

void PipSession::layoutCornerButtons() {
    // Needs both buttons, so nothing is placed before buildCornerButtons or after
    // tearDownCornerButtons.
    if (!likeButton_ || !liveChip_) return;
    const PipCornerButtons buttons = cornerButtons();
    placeCornerButton(*likeButton_, buttons.heartFrame());
    placeCornerButton(*liveChip_, buttons.chipFrame());
    // A button that came or went while the chrome shows follows it.
    if (!children_ || !children_->chromeShown()) return;
    // Each flag is true when a button's visibility disagrees with its state, such as a heart still
    // hidden though the display is no longer hidden. Re-showing the chrome then re-applies the
    // predicates.
    const bool heartOff = likeButton_->isHidden() == (buttons.likeDisplay() != PipLikeDisplay::hidden);
    const bool chipOff = liveChip_->isHidden() == buttons.chipShows();
    if (heartOff || chipOff) children_->setChromeShown(true);
}

}  // namespace telvane
