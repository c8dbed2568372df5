/*
 * Derives the chat plugin options for one player window from the plugin's switches and the
 * window's kind, in one function.
 */
#include "TelvaneCore/Model/PipChatPluginOptions.h"

namespace telvane {

PipChatPluginOptions PipChatPluginOptions::of(bool active, bool tickerOn, bool columnOn, bool commentsMode,
                                              bool vertical, bool local) {
    if (commentsMode || vertical || local) return {};
    // An inactive plugin gives all false; if active with only the ticker on, wanted and ticker are
    // true and column false.
    return {.wanted = active && (tickerOn || columnOn), .ticker = active && tickerOn, .column = active && columnOn};
}

}  // namespace telvane
