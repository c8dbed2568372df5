/*
 * Checks the removal dialog text. The title shows the handle with exactly one leading @ after
 * trimming spaces. It falls back to "this channel" when there is no handle, an empty one, a lone
 * @, or UC plus 22 letters (24 characters) with or without the @. Being one character shorter or
 * longer, or starting with lowercase uc, makes it a handle again.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/RemovalConfirmation.h"

using namespace telvane;

TEST(RemovalConfirmation, TitleNamesTheHandleOnceOrThisChannel) {
    struct Case {
        std::optional<std::string> handle;
        const char* title;
    };
    const Case cases[] = {
        {"somebody", "Remove @somebody?"},
        {"@somebody", "Remove @somebody?"},
        {" @somebody ", "Remove @somebody?"},
        {"Café.Live-2", "Remove @Café.Live-2?"},
        {"@@twice", "Remove @twice?"},
        {std::nullopt, "Remove this channel?"},
        {"", "Remove this channel?"},
        {"@", "Remove this channel?"},
        {"UCabcdefghijklmnopqrstuv", "Remove this channel?"},
        {"@UCabcdefghijklmnopqrstuv", "Remove this channel?"},
        // Near misses of the id shape are handles.
        {"UCabcdefghijklmnopqrstu", "Remove @UCabcdefghijklmnopqrstu?"},
        {"ucabcdefghijklmnopqrstuv", "Remove @ucabcdefghijklmnopqrstuv?"},
        {"UCabcdefghijklmnopqrstuvw", "Remove @UCabcdefghijklmnopqrstuvw?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RemovalConfirmation::title(c.handle), c.title) << c.handle.value_or("<none>");
    }
}

TEST(RemovalConfirmation, MessageNamesTheProduct) {
    // The product name passed in is placed into the fixed sentence.
    EXPECT_EQ(RemovalConfirmation::message("Telvane"), "This removes them from Telvane. Hide keeps them in Settings.");
}
