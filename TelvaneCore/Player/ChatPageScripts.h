#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Chat/ChatView.h"
#include "TelvaneCore/Player/PlayerPageScript.h"
#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

// One user script of a chat web view; every one runs in the main frame only.
struct ChatUserScript {
    enum class At { documentStart, documentEnd };
    std::string source;
    At at = At::documentEnd;
    bool operator==(const ChatUserScript&) const = default;
};

// The scripts a chat web view injects into the site's live-chat page.
namespace ChatPageScripts {

// The chat window's one script-message handler.
inline constexpr std::string_view handlerName = "telCommentsNative";

// Every "__TEL_CHAT_CHANNEL__" replaced by the handler name.
std::string withChannel(std::string_view source);

// A document-start script that needs the root element: here a document
// starts without one, so it runs once the parser has made it.
std::string onceRooted(std::string_view script);

// The four live-chat scripts in order, built anew: the boot script followed
// by the palette's theme script (document start), then the view script for
// `view`, the painted script and the heartbeat (document end).
std::vector<ChatUserScript> liveChatUserScripts(ChatView view, const ThemePalette& palette,
                                                PlayerPageScript::Scripts& scripts = PlayerPageScript::shared());

// The chat tap's script as the chat window appends it after the four when
// the chat plugin wants the chat text: its channel filled, at document end.
ChatUserScript chatTapUserScript(std::string_view tapScript);

}  // namespace ChatPageScripts

}  // namespace telvane
