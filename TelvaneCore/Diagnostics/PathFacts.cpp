/*
 * Turns what the system reports about the network path into the four flags the diagnostics show. A
 * path counts as a tunnel when its route leaves through an interface of no known kind.
 */
#include "TelvaneCore/Diagnostics/PathFacts.h"

#include <algorithm>

namespace telvane {

bool PathFacts::isTunnelInterface(std::string_view name) {
    // This is a prefix match, so names such as "wg0" and "tun3" both count.
    return std::ranges::any_of(tunnelPrefixes, [name](std::string_view prefix) { return name.starts_with(prefix); });
}

PathFacts PathFacts::read(const Path& path) {
    PathFacts facts;
    facts.online = path.satisfied;
    facts.tunnel = path.usesOtherInterface || std::ranges::any_of(path.interfaceNames, [](const std::string& name) {
                       return isTunnelInterface(name);
                   });
    facts.expensive = path.expensive;
    facts.constrained = path.constrained;
    return facts;
}

}  // namespace telvane
