/*
 * Declares the layout and decision helpers and the value types the covers' controller uses.
 * Constants fix the delays, sizes and limits, and action answers with one of Show, Hide or None.
 * SwapCard, SwapFit and ResumeCard carry computed layouts. Swap and Placeholder hold state that
 * events change through apply, and report it through their queries.
 */
#pragma once

#include "TelvaneCore/Model/Geometry.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace telvane {

// The covers over a player window's video: the buffering pill, the
// stream-swap card, the resume card and the blurred still. Lengths in points,
// times in seconds; rounding is half away from zero.
namespace PipBuffering {

using Size = telvane::Size;
using Rect = telvane::Rect;

// action attaches this delay to a buffering Show; a Hide waits hideDelay, which is zero.
inline constexpr double showDelay = 0.4;
inline constexpr double hideDelay = 0;
inline constexpr double fadeInSeconds = 0.2;
inline constexpr double fadeOutSeconds = 0.15;
inline constexpr int barCount = 3;
inline constexpr double barWidth = 8;
inline constexpr double barGap = 6;
inline constexpr double maxBarHeight = 28;
inline constexpr double minBarHeight = 10;
inline constexpr double pillPadding = 14;
inline constexpr double cornerRadius = 12;
// barDelay staggers the bars by this much, so bar 2 starts 0.24 s late.
inline constexpr double staggerSeconds = 0.12;
inline constexpr double periodSeconds = 0.9;
inline constexpr Size pillSize{64, 56};
inline constexpr double swapCardCornerRadius = 14;
inline constexpr double swapCardMaxWidth = 520;
inline constexpr double swapCardWidthFraction = 0.86;
// A title needing more lines than this makes swapFit shrink the title and, at the smallest size,
// truncate it.
inline constexpr int swapTitleMaxLines = 3;
// The smallest title size swapFit tries.
inline constexpr double swapTitleMinPointSize = 8;
inline constexpr std::string_view swapLoadingText = "Loading";
inline constexpr std::string_view resumeText = "Seeking to previous playback";
// Seconds after which the controller ends a resume with resumeTimedOut.
inline constexpr double resumeTimeout = 3.5;
inline constexpr double resumeSheetOpacity = 0.72;
inline constexpr double resumeCardCornerRadius = 10;
inline constexpr double resumeCardMaxWidth = 360;
inline constexpr double resumeCardWidthFraction = 0.72;

// Show or hide the pill after a delay, or leave it.
struct Show {
    double after = 0;
    bool operator==(const Show&) const = default;
};
struct Hide {
    double after = 0;
    bool operator==(const Hide&) const = default;
};
struct None {
    bool operator==(const None&) const = default;
};
using Action = std::variant<Show, Hide, None>;

Action action(bool buffering, bool swapping, bool resuming, bool shown, bool enabled);

// The pill's rect, centred across the picture and within its height less 36.
Rect frame(Size picture);
// The rect for bar `index` inside a box of `size` with `padding`.
Rect barFrame(int index, Size size, double padding);
double barDelay(int index);
// `size` centred in `picture`, with its offsets clamped at 0.
Rect centred(Size size, Size picture);

double swapTitlePointSize(double pictureWidth);
double swapLoadingPointSize(double titlePointSize);
double swapCardPadding(double titlePointSize);

// The stream-swap card's layout: the bars, a loading line and up to three title lines, in the
// card's own coordinates.
struct SwapCard {
    Size picture;
    int titleLines = 0;
    double titlePointSize = 0;
    double loadingPointSize = 0;
    double padding = 0;
    double rowGap = 0;
    Size size;

    // `titlePointSize` nothing: the size for the picture's width.
    SwapCard(Size picture, int titleLines, std::optional<double> titlePointSize);
    // Stores the values exactly as given.
    SwapCard(Size picture, int titleLines, double titlePointSize, double loadingPointSize, double padding,
             double rowGap, Size size);

    double textWidth() const;
    Rect frame() const;
    // Whether the card is no larger than the picture in both directions.
    bool fitsPicture() const;
    Rect barFrame(int index) const;
    Rect loadingFrame() const;
    Rect titleFrame() const;

    bool operator==(const SwapCard&) const = default;
};

struct SwapFit {
    SwapCard card;
    // True when even the 8-point card needs more than three title lines or does not fit.
    bool truncates = false;
    bool operator==(const SwapFit&) const = default;
};

// `lines(pointSize, textWidth)` says how many lines the title needs.
SwapFit swapFit(Size picture, const std::function<int(double, double)>& lines);

struct ResumeCard {
    Size picture;
    double pointSize = 0;
    double padding = 0;
    Size size;

    explicit ResumeCard(Size picture);
    Rect frame() const;
    Rect labelFrame() const;

    bool operator==(const ResumeCard&) const = default;
};

// The stream-swap and resume covers.
struct Swap {
    // Seconds after which the controller ends a swap with timedOut.
    static constexpr double timeout = 12;

    struct Begin {
        std::string title;
    };
    struct Buffering {
        bool flag = false;
    };
    enum class Signal { played, timedOut, resumeSeek, resumeLanded, resumeTimedOut };
    using Event = std::variant<Begin, Buffering, Signal>;

    struct SwapCover {
        std::optional<std::string> title;
        bool operator==(const SwapCover&) const = default;
    };
    enum class Plain { none, resume };
    using Cover = std::variant<SwapCover, Plain>;

    // Set while a swap cover shows; it holds the trimmed title.
    std::optional<std::string> title;
    bool buffering = false;
    bool resuming = false;

    void apply(const Event& event);

    bool isSwapping() const { return title.has_value(); }
    bool isResuming() const { return resuming; }
    Cover cover() const;
    bool showsSheet() const { return isSwapping() || resuming; }
    double sheetOpacity() const;
    // The bars show during a swap or when there is no cover, and hide only under the plain resume
    // cover.
    bool showsBars() const { return isSwapping() || !resuming; }

    bool operator==(const Swap&) const = default;
};

// The blurred still shown until the first frame plays.
struct Placeholder {
    static constexpr double saturation = 0;
    static constexpr double brightness = -0.15;
    static constexpr double blurRadius = 6;
    static constexpr double opacity = 0.6;
    static constexpr double restAfterSeconds = 1.5;
    static constexpr double restingOpacity = 0.3;
    static constexpr double fadeSeconds = 0.3;
    // Seconds after which the controller gives the still up, whether it loaded or not.
    static constexpr double timeout = 3.5;

    struct Open {
        std::optional<std::string> url;
    };
    enum class Signal { played, timedOut };
    using Event = std::variant<Open, Signal>;

    // Set while a still is wanted, whether or not it has loaded.
    std::optional<std::string> url;

    void apply(const Event& event);
    bool isShowing() const { return url.has_value(); }

    bool operator==(const Placeholder&) const = default;
};

}  // namespace PipBuffering

}  // namespace telvane
