#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// Why a player window cannot play.
enum class PlaybackFailure {
    blocked,        // a bot wall or consent page: the site refuses this connection
    embedDisabled,  // the channel allows playback only on the site
    unavailable,    // gone or private
    network,        // the site cannot be reached
    decoder,        // decoding keeps failing
    pageHung,       // the page stopped answering, twice
    engineAsRoot,   // the web engine will not start for root with its sandbox on
    engineSandbox,  // the system keeps the web engine's sandbox from starting
    engineFailed,   // the web engine did not start (missing, broken)
};

template <>
struct EnumText<PlaybackFailure> {
    static constexpr std::array<std::pair<PlaybackFailure, std::string_view>, 9> names{{
        {PlaybackFailure::blocked, "blocked"},
        {PlaybackFailure::embedDisabled, "embedDisabled"},
        {PlaybackFailure::unavailable, "unavailable"},
        {PlaybackFailure::network, "network"},
        {PlaybackFailure::decoder, "decoder"},
        {PlaybackFailure::pageHung, "pageHung"},
        {PlaybackFailure::engineAsRoot, "engineAsRoot"},
        {PlaybackFailure::engineSandbox, "engineSandbox"},
        {PlaybackFailure::engineFailed, "engineFailed"},
    }};
};

}  // namespace telvane
