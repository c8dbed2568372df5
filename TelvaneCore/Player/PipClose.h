#pragma once

#include <array>

#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// Every way a player window closes, and the timing of the close.
namespace PipClose {

inline constexpr double fadeSeconds = 0.3;
// Past this the window is torn down even if the fade has not finished.
inline constexpr double deadlineSeconds = 0.4;
// The page's audio fade-out asked for when an animated close begins.
inline constexpr int fadeMilliseconds = 300;
// The timing curve of the window's fade-out.
inline constexpr std::array<double, 4> fadeControlPoints{0.45, 0.0, 0.55, 1.0};

enum class Reason {
    userX,
    sleepTimer,
    autoCloseEnded,
    autoCloseVanished,
    windowClosed,
    queueFinished,
    seenLastEpisode,
    appQuit,
    alreadyOpen,
};

// Whether a close for this reason fades out: the window closed by the
// desktop and the quit go at once.
constexpr bool fades(Reason reason) { return reason != Reason::windowClosed && reason != Reason::appQuit; }

}  // namespace PipClose

template <>
struct EnumText<PipClose::Reason> {
    using R = PipClose::Reason;
    static constexpr std::array<std::pair<R, std::string_view>, 9> names{{
        {R::userX, "userX"},
        {R::sleepTimer, "sleepTimer"},
        {R::autoCloseEnded, "autoCloseEnded"},
        {R::autoCloseVanished, "autoCloseVanished"},
        {R::windowClosed, "windowClosed"},
        {R::queueFinished, "queueFinished"},
        {R::seenLastEpisode, "seenLastEpisode"},
        {R::appQuit, "appQuit"},
        {R::alreadyOpen, "alreadyOpen"},
    }};
};

}  // namespace telvane
