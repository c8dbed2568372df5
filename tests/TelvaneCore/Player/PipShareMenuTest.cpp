/*
 * Checks that PipShareMenu::composeAddress builds a mailto address whose subject and body are
 * percent-encoded. The em dash is written as its UTF-8 bytes, and a title with only spaces leaves
 * the subject out.
 */
#include "TelvaneCore/Player/PipShareMenu.h"

#include <gtest/gtest.h>

#include "TelvaneCore/Alerts/ShareItems.h"

namespace telvane {
namespace {

TEST(PipShareMenu, ComposeAddress) {
    struct Case {
        const char* name;
        const char* title;
        std::string expected;
    };
    const auto items = ShareItems::make("Rock & roll", "https://www.youtube.com/watch?v=dQw4w9WgXcQ");
    ASSERT_TRUE(items);
    const Case cases[] = {
        {"title as the subject", "Rock & roll",
         "mailto:?subject=Rock%20%26%20roll&body=Rock%20%26%20roll%20%E2%80%94%20https%3A%2F%2Fwww.youtube.com%2F"
         "watch%3Fv%3DdQw4w9WgXcQ"},
        {"a blank title: no subject", "  ",
         "mailto:?body=Rock%20%26%20roll%20%E2%80%94%20https%3A%2F%2Fwww.youtube.com%2Fwatch%3Fv%3DdQw4w9WgXcQ"},
    };
    // The body is the share text from ShareItems, which, as the expected strings show, joins the
    // title and link with a spaced em dash.
    for (const auto& c : cases) EXPECT_EQ(PipShareMenu::composeAddress(c.title, items->text), c.expected) << c.name;
}

}  // namespace
}  // namespace telvane
