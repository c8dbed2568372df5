#pragma once

#include <string>

#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

namespace PipDecode {

// Where a window's quality ceiling comes from.
enum class Reason { audioOnly, buried, recovery, dropped, thermal, lowPower, shared, battery, window, pick };

}  // namespace PipDecode

template <>
struct EnumText<PipDecode::Reason> {
    using R = PipDecode::Reason;
    static constexpr std::array<std::pair<R, std::string_view>, 10> names{{
        {R::audioOnly, "audioOnly"},
        {R::buried, "buried"},
        {R::recovery, "recovery"},
        {R::dropped, "dropped"},
        {R::thermal, "thermal"},
        {R::lowPower, "lowPower"},
        {R::shared, "shared"},
        {R::battery, "battery"},
        {R::window, "window"},
        {R::pick, "pick"},
    }};
};

// What the statistics overlay shows of the last quality push.
struct PipDecodeNote {
    std::string level;
    PipDecode::Reason reason = PipDecode::Reason::window;
    bool forcedH264 = false;
    bool applied = false;  // false: steering held the level back

    bool operator==(const PipDecodeNote&) const = default;
};

}  // namespace telvane
