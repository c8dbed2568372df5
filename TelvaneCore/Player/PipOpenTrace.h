#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// Timing of a player window's open and reveal.
namespace PipOpen {

inline constexpr double fadeSeconds = 0.3;
inline constexpr int fadeMilliseconds = 300;
inline constexpr double settleSeconds = 0.5;
inline constexpr double silenceTimeoutSeconds = 5;
// A loaded page that posted nothing: its scripts did not run.
inline constexpr double quietPageSeconds = 10;
inline constexpr double rampGraceSeconds = 0.1;
// The timing curve of the video's fade-in at the reveal.
inline constexpr std::array<double, 4> revealControlPoints{0.22, 1.0, 0.36, 1.0};

// A page that cannot navigate again is revealed on its first frame.
constexpr bool revealsOnFirstFrame(bool canRenavigate) { return !canRenavigate; }

}  // namespace PipOpen

// One open followed from its request through its stages, in milliseconds.
struct PipOpenTrace {
    enum class Source { tray, toast, restore, arrow, picker, goLive, advance, reload };
    enum class Stage { load, commit, finish, ready, frame };
    enum class RevealRoute { settled, settleBackstop, silenceBackstop, fileFirstFrame, quietPageBackstop };

    Source source = Source::tray;
    Date requestedAt;

    PipOpenTrace(Source source, Date requestedAt) : source(source), requestedAt(requestedAt) {}

    // Rounded to the nearest millisecond; never below 0.
    std::int64_t elapsedMs(Date at) const;
    // The elapsed milliseconds the first time a stage is marked; nothing after.
    [[nodiscard]] std::optional<std::int64_t> mark(Stage stage, Date at);

    bool operator==(const PipOpenTrace&) const = default;

private:
    std::set<Stage> marked_;
};

template <>
struct EnumText<PipOpenTrace::Source> {
    using S = PipOpenTrace::Source;
    static constexpr std::array<std::pair<S, std::string_view>, 8> names{{
        {S::tray, "tray"},
        {S::toast, "toast"},
        {S::restore, "restore"},
        {S::arrow, "arrow"},
        {S::picker, "picker"},
        {S::goLive, "go-live"},
        {S::advance, "advance"},
        {S::reload, "reload"},
    }};
};

template <>
struct EnumText<PipOpenTrace::Stage> {
    using S = PipOpenTrace::Stage;
    static constexpr std::array<std::pair<S, std::string_view>, 5> names{{
        {S::load, "load"},
        {S::commit, "commit"},
        {S::finish, "finish"},
        {S::ready, "ready"},
        {S::frame, "frame"},
    }};
};

template <>
struct EnumText<PipOpenTrace::RevealRoute> {
    using R = PipOpenTrace::RevealRoute;
    static constexpr std::array<std::pair<R, std::string_view>, 5> names{{
        {R::settled, "settled"},
        {R::settleBackstop, "settle-backstop"},
        {R::silenceBackstop, "silence-backstop"},
        {R::fileFirstFrame, "file-first-frame"},
        {R::quietPageBackstop, "quiet-page-backstop"},
    }};
};

}  // namespace telvane
