#pragma once

#include <array>
#include <string_view>

#include "TelvaneCore/Model/PipAspect.h"
#include "TelvaneCore/Player/PipChromeBar.h"
#include "TelvaneCore/Player/PipRect.h"
#include "TelvaneCore/Player/PipSize.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// The previous and next arrows at a player window's edges, and why an arrow
// key did not step.
namespace PipStreamArrows {

inline constexpr double width = 28;
inline constexpr double maxHeight = 28;
inline constexpr double cornerRadius = 14;
inline constexpr double edgeInset = 8;
// The chrome bar across the top, and the band of the site's own controls at the bottom.
inline constexpr double chromeHeight = PipAspect::chromeHeight;
inline constexpr double controlBandHeight = PipYouTubeChrome::controlBandHeight;

enum class Ignored { yielded, notWanted, held, inFlight, atEnd, offTheList };

// Whether the window swallows the key although it did not step.
bool keyIsTaken(Ignored reason);

// Offered for two or more streams while no failure card shows.
bool shows(int liveCount, bool failureVisible);

struct Band {
    double y = 0;
    double height = 0;
    bool operator==(const Band&) const = default;
};

// Centred in the height between the chrome bar and the control band.
Band band(PipSize window);
PipRect frame(bool back, PipSize window);

}  // namespace PipStreamArrows

template <>
struct EnumText<PipStreamArrows::Ignored> {
    using I = PipStreamArrows::Ignored;
    static constexpr std::array<std::pair<I, std::string_view>, 6> names{{
        {I::yielded, "yielded to a field"},
        {I::notWanted, "nowhere to page"},
        {I::held, "held key repeat"},
        {I::inFlight, "a step is still landing"},
        {I::atEnd, "at the end of the list"},
        {I::offTheList, "episode no longer in the queue"},
    }};
};

}  // namespace telvane
