/*
 * Spells the chip's title. Behind prints its seconds after a minus sign, so 90 gives −90s, not
 * minutes; each Plain state has fixed text.
 */
#include "TelvaneCore/Player/PipLiveChip.h"

namespace telvane {

std::string PipLiveChip::title() const {
    if (const auto* b = std::get_if<Behind>(&state)) return "\u2212" + std::to_string(b->seconds) + "s";
    switch (std::get<Plain>(state)) {
        case Plain::hidden: return "";
        case Plain::atEdge: return "LIVE";
        case Plain::behindEdge: return "BEHIND";
        case Plain::saved: return "SAVED";
    }
    return "";
}

}  // namespace telvane
