/*
 * Computes the geometry and the decisions behind the buffering covers as pure functions and small
 * value types. action picks the pill's next step from the current flags, and frame, barIn and
 * centred place the pill, its bars and the cards. swapFit searches title sizes for a swap card
 * that fits the picture, using the caller's line counter. Swap and Placeholder fold events into
 * the few fields the covers read back.
 */
#include "TelvaneCore/Player/PipBuffering.h"

#include <algorithm>
#include <cmath>

#include "TelvaneCore/Support/Text.h"

namespace telvane::PipBuffering {

namespace {

constexpr double barsWidth = barCount * barWidth + (barCount - 1) * barGap;  // 36
constexpr double barPitch = barWidth + barGap;                               // 14
constexpr double lineHeight = 1.35;

// The line height is 1.35 times the point size, rounded, e.g. 12 pt gives 16.
double lineOf(double pointSize) { return std::round(pointSize * lineHeight); }

double cardWidth(double pictureWidth) {
    // The card takes 86% of the picture, at most 520 and never narrower than the pill: a width of
    // 400 gives 344, and 50 gives 64.
    return std::max(std::min(pictureWidth * swapCardWidthFraction, swapCardMaxWidth), pillSize.width);
}

Rect barIn(int index, Size size, double padding) {
    // The bars are centred as a group and stepped by the pitch, so in the 64-point pill they start
    // at x 14, 28 and 42. y is the padding plus the tallest bar in from the height, never below 0.
    return {index * barPitch + (size.width - barsWidth) * 0.5, std::max(size.height - padding - maxBarHeight, 0.0),
            barWidth, minBarHeight};
}

}  // namespace

Action action(bool buffering, bool swapping, bool resuming, bool shown, bool enabled) {
    // The order of the checks is the precedence. A swap or resume cover shows the pill at once,
    // even when disabled; otherwise disabling hides it, buffering shows it after showDelay, and no
    // buffering hides it. A pill already in the wanted state gives None.
    if (swapping || resuming) return shown ? Action(None{}) : Action(Show{0});
    if (!enabled) return shown ? Action(Hide{hideDelay}) : Action(None{});
    if (buffering) return shown ? Action(None{}) : Action(Show{showDelay});
    return shown ? Action(Hide{hideDelay}) : Action(None{});
}

Rect frame(Size picture) {
    // The pill is centred across the picture, and vertically within its height less 36; both
    // offsets stop at 0. Example: a 400×300 picture gives (168, 104).
    return {std::max((picture.width - pillSize.width) * 0.5, 0.0),
            std::max((std::max(picture.height - 36, 0.0) - pillSize.height) * 0.5, 0.0), pillSize.width,
            pillSize.height};
}

Rect barFrame(int index, Size size, double padding) { return barIn(index, size, padding); }

double barDelay(int index) { return index * staggerSeconds; }

Rect centred(Size size, Size picture) {
    return {std::max((picture.width - size.width) * 0.5, 0.0), std::max((picture.height - size.height) * 0.5, 0.0),
            size.width, size.height};
}

double swapTitlePointSize(double pictureWidth) {
    // Example: a width of 380 gives 12 + 100/200 × 3 = 13.5, and 640 gives 15 + 160/320 × 5 =
    // 17.5; both pieces meet at 480, where the size is 15.
    if (!(pictureWidth > 280)) return 12;  // also a width that is not a number
    if (pictureWidth >= 800) return 20;
    if (pictureWidth <= 480) return 12 + (pictureWidth - 280) / 200 * 3;
    return 15 + (pictureWidth - 480) / 320 * 5;
}

double swapLoadingPointSize(double titlePointSize) { return titlePointSize * 0.8; }

double swapCardPadding(double titlePointSize) { return std::round(titlePointSize * 0.95); }

SwapCard::SwapCard(Size pictureSize, int lines, std::optional<double> pointSize)
    : picture(pictureSize), titleLines(std::clamp(lines, 0, swapTitleMaxLines)) {
    const double t = pointSize.value_or(swapTitlePointSize(picture.width));
    titlePointSize = t;
    loadingPointSize = swapLoadingPointSize(t);
    padding = swapCardPadding(t);
    rowGap = std::round(t * 0.5);
    // Title rows are clamped to 0 to 3, and a title with no lines adds no row gap. Example: width
    // 400 with two lines gives t 13.8, padding 13, rowGap 7, a title of 7 + 19 × 2 = 45, and a
    // height of 26 + 28 + 7 + 15 + 45 = 121.
    const double titleHeight = lines >= 1 ? rowGap + lineOf(t) * titleLines : 0;
    size = {cardWidth(picture.width), 2 * padding + maxBarHeight + rowGap + lineOf(loadingPointSize) + titleHeight};
}

// Takes every value as given, with no clamping or derivation; swapFit builds its cards through it.
SwapCard::SwapCard(Size pictureSize, int lines, double titleSize, double loadingSize, double pad, double gap,
                   Size cardSize)
    : picture(pictureSize),
      titleLines(lines),
      titlePointSize(titleSize),
      loadingPointSize(loadingSize),
      padding(pad),
      rowGap(gap),
      size(cardSize) {}

double SwapCard::textWidth() const { return std::max(size.width - 2 * padding, 0.0); }

Rect SwapCard::frame() const { return centred(size, picture); }

bool SwapCard::fitsPicture() const { return size.width <= picture.width && size.height <= picture.height; }

Rect SwapCard::barFrame(int index) const { return barIn(index, size, padding); }

Rect SwapCard::loadingFrame() const {
    const double l = lineOf(loadingPointSize);
    return {padding, size.height - padding - maxBarHeight - rowGap - l, textWidth(), l};
}

Rect SwapCard::titleFrame() const {
    return {padding, padding, textWidth(), titleLines > 0 ? lineOf(titlePointSize) * titleLines : 0};
}

// Keeps the width fixed and lowers the title by one point per try, down to 8, until the title
// needs at most three lines and the card fits. Example: 13.8 tries 12.8, 11.8, 10.8, 9.8, 8.8 and
// then 8, calling `lines` once per try.
SwapFit swapFit(Size picture, const std::function<int(double, double)>& lines) {
    const double w = cardWidth(picture.width);
    double t = swapTitlePointSize(picture.width);
    while (true) {
        const double padding = swapCardPadding(t);
        const int n = lines(t, std::max(w - 2 * padding, 0.0));
        const double rowGap = std::round(t * 0.5);
        const int shown = std::clamp(n, 0, swapTitleMaxLines);
        const double titleHeight = n < 1 ? 0 : rowGap + lineOf(t) * shown;
        const double height = 2 * padding + maxBarHeight + rowGap + lineOf(t * 0.8) + titleHeight;
        if (n <= swapTitleMaxLines && w <= picture.width && height <= picture.height)
            return {SwapCard(picture, shown, t, t * 0.8, padding, rowGap, {w, height}), false};
        if (t > swapTitleMinPointSize) {
            t = std::max(t - 1, swapTitleMinPointSize);
            continue;
        }
        // Nothing fit, so this returns a three-line card at 8 pt with truncation flagged. Its
        // numbers are the formula's at 8 pt: loading 6.4, padding 8, gap 4, height 16 + 28 + 4 + 9
        // + 4 + 33 = 94. The width is still w, so the card may still be wider than the picture.
        return {SwapCard(picture, swapTitleMaxLines, swapTitleMinPointSize, 6.4, 8, 4, {w, 94}), true};
    }
}

ResumeCard::ResumeCard(Size pictureSize) : picture(pictureSize) {
    // Example: a width of 400 gives point size 11.04, padding 10 and a size of 288 × 35; the card
    // is never wider than 360 or than the picture.
    pointSize = swapTitlePointSize(picture.width) * 0.8;
    padding = std::round(pointSize * 0.9);
    size = {std::min(picture.width * resumeCardWidthFraction, std::min(picture.width, resumeCardMaxWidth)),
            lineOf(pointSize) + 2 * padding};
}

Rect ResumeCard::frame() const { return centred(size, picture); }

Rect ResumeCard::labelFrame() const {
    return {padding, padding, std::max(size.width - 2 * padding, 0.0), lineOf(pointSize)};
}

void Swap::apply(const Event& event) {
    if (const auto* begin = std::get_if<Begin>(&event)) {
        // A new swap clears any resume, and a blank title trims to empty yet still counts as
        // swapping.
        title = text::trimmed(begin->title);
        resuming = false;
    } else if (const auto* b = std::get_if<Buffering>(&event)) {
        buffering = b->flag;
    } else {
        switch (std::get<Signal>(event)) {
            case Signal::played:
            case Signal::timedOut: title.reset(); break;
            case Signal::resumeSeek: resuming = true; break;
            case Signal::resumeLanded:
            case Signal::resumeTimedOut: resuming = false; break;
        }
    }
}

Swap::Cover Swap::cover() const {
    // A swap outranks a resume.
    if (title) return SwapCover{title};
    return resuming ? Plain::resume : Plain::none;
}

double Swap::sheetOpacity() const {
    if (title) return 1.0;
    return resuming ? resumeSheetOpacity : 0;
}

void Placeholder::apply(const Event& event) {
    if (const auto* open = std::get_if<Open>(&event)) {
        // An Open without a url also hides the still, and any signal hides it.
        url = open->url;
    } else {
        url.reset();
    }
}

}  // namespace telvane::PipBuffering
