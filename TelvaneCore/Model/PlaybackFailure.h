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
};

template <>
struct EnumText<PlaybackFailure> {
    static constexpr std::array<std::pair<PlaybackFailure, std::string_view>, 5> names{{
        {PlaybackFailure::blocked, "blocked"},
        {PlaybackFailure::embedDisabled, "embedDisabled"},
        {PlaybackFailure::unavailable, "unavailable"},
        {PlaybackFailure::network, "network"},
        {PlaybackFailure::decoder, "decoder"},
    }};
};

}  // namespace telvane
