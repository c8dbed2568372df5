/*
 * Runs PathFacts::read over a table of paths and compares the whole result. The cases show that
 * online follows satisfied alone, that tunnel comes from interfaces such as tun0, wg0, ipsec0 or
 * ppp0 or from usesOtherInterface, and that expensive and constrained are copied over unchanged.
 * An empty path reads as all flags off.
 */
#include "TelvaneCore/Diagnostics/PathFacts.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace telvane {
namespace {

TEST(PathFacts, ReadFromThePath) {
    struct Case {
        std::string name;
        PathFacts::Path path;
        PathFacts expected;
    };
    // vethtun1 and brwg show that tun or wg inside a longer name does not count. The offline case
    // shows that tunnel is still judged when satisfied is false.
    const std::vector<Case> cases{
        {"nothing", {}, {}},
        {"wired", {.satisfied = true, .interfaceNames = {"lo", "eth0"}}, {.online = true}},
        {"kernel tunnel", {.satisfied = true, .interfaceNames = {"eth0", "tun0"}}, {.online = true, .tunnel = true}},
        {"WireGuard", {.satisfied = true, .interfaceNames = {"wg0"}}, {.online = true, .tunnel = true}},
        {"IPsec", {.satisfied = true, .interfaceNames = {"ipsec0"}}, {.online = true, .tunnel = true}},
        {"point-to-point", {.satisfied = true, .interfaceNames = {"wlan0", "ppp0"}}, {.online = true, .tunnel = true}},
        {"tun inside a name", {.satisfied = true, .interfaceNames = {"vethtun1", "brwg"}}, {.online = true}},
        {"an interface of no known kind",
         {.satisfied = true, .interfaceNames = {"eth0"}, .usesOtherInterface = true},
         {.online = true, .tunnel = true}},
        {"offline keeps the tunnel", {.satisfied = false, .interfaceNames = {"tun0"}}, {.tunnel = true}},
        {"flags pass through",
         {.satisfied = true, .interfaceNames = {"wlan0"}, .expensive = true, .constrained = true},
         {.online = true, .expensive = true, .constrained = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PathFacts::read(c.path), c.expected);
    }
}

}  // namespace
}  // namespace telvane
