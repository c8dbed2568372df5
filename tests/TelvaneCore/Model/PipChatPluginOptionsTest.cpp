/*
 * Tests how PipChatPluginOptions::of derives three chat options from six flags. The plugin must be
 * active, and the comments, vertical and local flags each turn every option off.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Model/PipChatPluginOptions.h"

namespace telvane {
namespace {

TEST(PipChatPluginOptions, ActivePluginWithAnOptionWantsTheChat) {
    struct Case {
        bool active, ticker, column, comments, vertical, local;
        PipChatPluginOptions expected;
    };
    // When active, the second and third fields copy the ticker and column flags, and the first is
    // true when either is set. With neither set, or the plugin inactive, all three are false.
    const Case cases[] = {
        {true, true, false, false, false, false, {true, true, false}},
        {true, false, true, false, false, false, {true, false, true}},
        {true, false, false, false, false, false, {false, false, false}},
        {false, true, true, false, false, false, {false, false, false}},
        // Comments, a vertical window and a saved copy get nothing.
        {true, true, true, true, false, false, {}},
        {true, true, true, false, true, false, {}},
        {true, true, true, false, false, true, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PipChatPluginOptions::of(c.active, c.ticker, c.column, c.comments, c.vertical, c.local), c.expected)
            << c.active << c.ticker << c.column << c.comments << c.vertical << c.local;
    }
}

}  // namespace
}  // namespace telvane
