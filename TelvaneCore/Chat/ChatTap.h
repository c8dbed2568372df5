#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Support/Json.h"

namespace telvane {

// The chat tap: a page script that reads the messages appearing in the live
// chat and posts them in batches as "chat:msgs:<JSON>", and the parser of
// those batches, for the chat plugin's ticker.
namespace ChatTap {

// One chat message as the tap read it; at least one of author, text and
// amount is non-empty.
struct Message {
    std::string author;  // at most 40 characters
    std::string text;    // images as their alternative text; at most 200 characters
    bool superChat = false;
    std::string amount;  // as the page shows it; empty unless a Super Chat
    bool operator==(const Message&) const = default;
};

inline constexpr std::string_view prefix = "chat:msgs:";
// The script's shortest time between two posts.
inline constexpr int flushMilliseconds = 250;
// Most messages a post carries and the parser returns.
inline constexpr std::size_t maxBatch = 20;
// Longest page message the parser reads, in characters, prefix included.
inline constexpr std::size_t maxBodyCharacters = 65536;
inline constexpr std::size_t authorLimit = 40;
inline constexpr std::size_t textLimit = 200;
inline constexpr std::size_t amountLimit = 20;
// How far the script reads each field, in UTF-16 units: past the limits
// above, so the parser cuts by what is shown.
inline constexpr std::size_t readLimit = 400;

// The page script; it posts to the handler named "__TEL_CHAT_CHANNEL__".
// Injected again into a page that has it, it only switches it on.
const std::string& script();
// Switches a running tap off; nothing on a page without one.
inline constexpr std::string_view stopScript =
    "(function(){try{if(window.__telChatTap){window.__telChatTap(false);}}catch(e){}}());";

// One page message's body: nothing when it is no tap message at all, else
// the usable messages of the batch (perhaps none), the last 20 at most.
[[nodiscard]] std::optional<std::vector<Message>> parse(const Json& body);

// A chat field as shown: text::displayLine.
std::string sanitize(std::string_view value, std::size_t limit);

}  // namespace ChatTap

}  // namespace telvane
