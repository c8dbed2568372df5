#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "TelvaneCore/Support/Json.h"

namespace telvane {

// The live-chat page's health report, posted every 30 s as
// "hb:<visibility>:hidden=…:focus=…:items=…:fromBottom=…:last=…:lastChangeAge=…
// :err=…:poll=…:raf=…:showMore=…:typing=…:scrolled=…:mode=…".
struct ChatHeartbeat {
    std::string visibility;  // "visible", "hidden" or "prerender"
    bool hidden = false;
    bool focus = false;
    std::int64_t items = 0;
    std::int64_t fromBottom = 0;  // pixels off the bottom of the list; -1 without a scroller
    std::string last;             // the newest item's id, URI-encoded, at most 96 characters
    std::int64_t lastChangeAge = 0;
    bool err = false;
    std::int64_t poll = 0;  // -1 while streaming or never polled
    std::int64_t raf = 0;
    bool showMore = false;
    bool typing = false;
    std::int64_t scrolled = 0;
    std::string mode;  // "top", "live" or "-"

    // A heartbeat when the body is a text that keeps every rule of the format.
    static std::optional<ChatHeartbeat> parse(const Json& body);

    // "items=42 last=abc lastChange=3s poll=1s raf=0 err=0 showMore=0 typing=0
    // scrolled=12s mode=live hidden=false fromBottom=0".
    std::string summary() const;

    bool operator==(const ChatHeartbeat&) const = default;
};

}  // namespace telvane
