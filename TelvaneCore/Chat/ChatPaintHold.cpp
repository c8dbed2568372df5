/*
 * Decides what a paint report, a backstop firing, a hand pull or a close does to a chat drawer
 * held until its page paints, and formats their log lines. Each path takes the held slide-out with
 * std::exchange, so it runs at most once. Once painted or over is set, later paints and backstops
 * return a record with applies false.
 */
#include "TelvaneCore/Chat/ChatPaintHold.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

namespace telvane {

void ChatPaintHold::begin(Date now) { since = now; }

ChatPaintHold::Painted ChatPaintHold::paint(bool hasWebView) {
    if (painted || !hasWebView) return {};
    painted = true;
    // Taking the held slide-out here leaves nothing for a later backstop or hand pull to run.
    Painted step{.applies = true, .slideOut = std::exchange(ready, nullptr), .fadeIn = false};
    step.fadeIn = !step.slideOut && !over;
    return step;
}

ChatPaintHold::Backstop ChatPaintHold::backstopFired() {
    if (painted || over) return {};
    expired = true;
    // expired marks that the backstop ended the wait; a page that landed without a paint report is
    // painted now.
    return {.applies = true, .slideOut = std::exchange(ready, nullptr), .paintNow = landed};
}

std::function<void()> ChatPaintHold::takeHeld() { return std::exchange(ready, nullptr); }

void ChatPaintHold::end() {
    over = true;
    ready = nullptr;
}

std::int64_t ChatPaintHold::waitMilliseconds(Date now) const {
    if (!since) return 0;
    // For 1.2345 s elapsed, 1234.5 ms rounds to 1235.
    return static_cast<std::int64_t>(
        std::round((now.secondsSinceReferenceDate - since->secondsSinceReferenceDate) * 1000));
}

std::string ChatPaintHold::slideOutLine(std::string_view video, std::string_view reason, std::int64_t waited,
                                        bool painted) {
    return fmt::format("chat drawer {}: slides out ({}) waited={}ms painted={}", video, reason, waited, painted);
}

std::string ChatPaintHold::backstopLine(std::string_view video, std::int64_t waited, bool landed, bool slidOut) {
    return fmt::format(
        "chat drawer {}: paint backstop — nothing painted in {}ms (landed={}); {}", video, waited, landed,
        slidOut ? "slides out (auto) on the dark placeholder" : "drawer already out, content stays dark");
}

std::string ChatPaintHold::handPullLine(std::string_view video, std::int64_t waited) {
    return fmt::format("chat drawer {}: hand pull took the held drawer after {}ms", video, waited);
}

}  // namespace telvane
