#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace telvane {

// What the network path looks like, as the diagnostics report it.
struct PathFacts {
    bool online = false;
    bool tunnel = false;
    bool expensive = false;
    bool constrained = false;

    // What the application reads of the system's network: reachability, the
    // names of the usable interfaces in the system's order, whether the
    // default route leaves through an interface of no known kind, and the
    // metered and low-data flags.
    struct Path {
        bool satisfied = false;
        std::vector<std::string> interfaceNames;
        bool usesOtherInterface = false;
        bool expensive = false;
        bool constrained = false;
    };

    // Name prefixes of tunnel interfaces: kernel tun devices, WireGuard,
    // IPsec and point-to-point links.
    static constexpr std::array<std::string_view, 4> tunnelPrefixes{"tun", "wg", "ipsec", "ppp"};

    static bool isTunnelInterface(std::string_view name);
    static PathFacts read(const Path& path);

    bool operator==(const PathFacts&) const = default;
};

}  // namespace telvane
