#pragma once

namespace telvane {

// What the chat plugin wants of one player window's chat: kept loaded for
// it, its messages for the ticker, the column in full screen.
struct PipChatPluginOptions {
    bool wanted = false;
    bool ticker = false;
    bool column = false;

    bool operator==(const PipChatPluginOptions&) const = default;

    // The plugin is `active` for the window with its "ticker" and "column"
    // options on or off; a window showing comments, a vertical one and a
    // saved copy get nothing.
    static PipChatPluginOptions of(bool active, bool tickerOn, bool columnOn, bool commentsMode, bool vertical,
                                   bool local);
};

}  // namespace telvane
