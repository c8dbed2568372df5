#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Support/Date.h"

namespace telvane {

// The wait of a new chat drawer behind its player until the chat page has
// painted, with a backstop so it is never held longer than 4 s. The record
// decides; the chat window runs the timer, the slide-out and the fades.
struct ChatPaintHold {
    bool painted = false;
    // The live-chat page finished loading.
    bool landed = false;
    // The backstop fired before the page painted.
    bool expired = false;
    // The window is closing or torn down: nothing slides or fades any more.
    bool over = false;
    // The held drawer's slide-out: present only while held; runs at most once.
    std::function<void()> ready;
    std::optional<Date> since;

    // The wait begins; the caller arms the backstop, and cancels it once a
    // paint applies or the wait ends.
    void begin(Date now);

    // A paint report: what the window does with it.
    struct Painted {
        bool applies = false;            // else ignored: already painted, or no web view
        std::function<void()> slideOut;  // the held drawer, to log ("auto") and run
        bool fadeIn = false;             // no drawer held and not over: the content fades in
    };
    Painted paint(bool hasWebView);

    struct Backstop {
        bool applies = false;            // else painted or over: nothing more
        std::function<void()> slideOut;  // run although nothing painted
        bool paintNow = false;           // the page landed: it counts as painted
    };
    Backstop backstopFired();

    // A hand pull takes the held drawer; empty when none was held.
    std::function<void()> takeHeld();
    // Closing or tear-down.
    void end();

    // Whole milliseconds since the wait began, halves away from zero; 0 before.
    std::int64_t waitMilliseconds(Date now) const;

    static std::string slideOutLine(std::string_view video, std::string_view reason, std::int64_t waited, bool painted);
    static std::string backstopLine(std::string_view video, std::int64_t waited, bool landed, bool slidOut);
    static std::string handPullLine(std::string_view video, std::int64_t waited);
};

}  // namespace telvane
