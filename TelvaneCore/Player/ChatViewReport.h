#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "TelvaneCore/Chat/ChatView.h"
#include "TelvaneCore/Support/Json.h"

namespace telvane {

// What the chat page's view-switch script reports, "chat:view:" and then
// "switched:<view>:<how>:<outcome>:<ms>", "skipped:<reason>:<view>:<how>" or
// "user:<view>:<how>".
struct ChatViewReport {
    // how: "cont" (by the item's chat type), "index" (by position), "-".
    // outcome: "landed", "failed", "timeout".
    struct Switched {
        ChatView view = ChatView::live;
        std::string how;
        std::string outcome;
        std::int64_t ms = 0;
        bool operator==(const Switched&) const = default;
    };
    // reason: "already", "no-selector", "no-selection", "error".
    struct Skipped {
        std::string reason;
        ChatView wanted = ChatView::live;
        std::string how;
        bool operator==(const Skipped&) const = default;
    };
    struct UserChose {
        ChatView view = ChatView::live;
        std::string how;
        bool operator==(const UserChose&) const = default;
    };

    std::variant<Switched, Skipped, UserChose> value;

    // A report when the body is a text of one of the three forms, every word
    // from its closed set.
    static std::optional<ChatViewReport> parse(const Json& body);

    bool operator==(const ChatViewReport&) const = default;
};

}  // namespace telvane
