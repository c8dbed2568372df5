#include <gtest/gtest.h>

#include "TelvaneCore/Shell/ActivationPolicy.h"

using namespace telvane;

TEST(ActivationPolicy, RegularWhileAnythingIsOpen) {
    struct Case {
        int pips;
        bool updater;
        int windows;
        ActivationRole role;
    };
    for (const Case& c : {
             Case{0, false, 0, ActivationRole::accessory},
             Case{1, false, 0, ActivationRole::regular},
             Case{0, true, 0, ActivationRole::regular},
             Case{0, false, 2, ActivationRole::regular},
             Case{-1, false, 0, ActivationRole::accessory},
         }) {
        EXPECT_EQ(ActivationPolicy::role(c.pips, c.updater, c.windows), c.role)
            << c.pips << " " << c.updater << " " << c.windows;
    }
}

TEST(ActivationPolicy, StoredNames) {
    EXPECT_EQ(textOf(ActivationRole::regular), "regular");
    EXPECT_EQ(enumFromText<AppWindow>("savedVideos"), AppWindow::savedVideos);
    EXPECT_EQ(enumFromText<AppWindow>("installquestion"), std::nullopt);
}

TEST(ActivationPolicy, RaiseOrderPutsPlayersOnTopKeepingTheirStacking) {
    // Players A (front), B, C (back) in the window list behind other windows,
    // D not listed at all: D, C, B, A come forward in that sequence.
    const std::vector<std::optional<std::size_t>> positions{2, 4, 7, std::nullopt};  // A, B, C, D
    EXPECT_EQ(ActivationPolicy::raiseOrder(positions), (std::vector<std::size_t>{3, 2, 1, 0}));
}

TEST(ActivationPolicy, RaiseOrderKeepsGivenOrderForEqualPositions) {
    const std::vector<std::optional<std::size_t>> positions{std::nullopt, 1, std::nullopt, 1};
    EXPECT_EQ(ActivationPolicy::raiseOrder(positions), (std::vector<std::size_t>{0, 2, 1, 3}));
    EXPECT_TRUE(ActivationPolicy::raiseOrder({}).empty());
}
