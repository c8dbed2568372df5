/*
 * Builds the JavaScript sources a chat web view injects, each paired with when it runs. onceRooted
 * wraps a script so it waits for the root element, withChannel puts the handler name in place of
 * the channel placeholder, and liveChatUserScripts puts these together with PlayerPageScript's
 * scripts in a fixed order.
 */
#include "TelvaneCore/Player/ChatPageScripts.h"

#include "TelvaneCore/Chat/LiveChatHeaderStyle.h"

namespace telvane::ChatPageScripts {

// The wrapper runs the script at once if the root element exists. Otherwise it observes the
// document's children and runs the script at the first change that brings a root, then disconnects
// so it runs once. If creating the observer throws, the error is caught and the script does not
// run.
std::string onceRooted(std::string_view script) {
    // The script is pasted verbatim as a function body, so it must be a valid statement list
    // there.
    return "(function(){var run=function(){" + std::string(script) +
           "};if(document.documentElement){run();return;}"
           "try{var o=new MutationObserver(function(){if(document.documentElement){o.disconnect();run();}});"
           "o.observe(document,{childList:true});}catch(e){}})();";
}

std::string withChannel(std::string_view source) {
    return PlayerPageScript::filled(source, PlayerPageScript::chatChannelPlaceholder, handlerName);
}

std::vector<ChatUserScript> liveChatUserScripts(ChatView view, const ThemePalette& palette,
                                                PlayerPageScript::Scripts& scripts) {
    using At = ChatUserScript::At;
    // The theme script right after the boot script: a new page has the
    // current colours from its first paint.
    std::string boot =
        scripts.liveChatBootScript() + "\n;" + onceRooted(LiveChatHeaderStyle::currentThemeScript(palette));
    // The boot script and the theme script run at document start, without channel filling; the
    // other three are filled and run at document end, in this order.
    return {
        {std::move(boot), At::documentStart},
        {withChannel(PlayerPageScript::liveChatViewScript(view)), At::documentEnd},
        {withChannel(PlayerPageScript::liveChatPaintedScript()), At::documentEnd},
        {withChannel(PlayerPageScript::liveChatHeartbeatScript()), At::documentEnd},
    };
}

// Only the channel is filled; the tap script is otherwise used as given.
ChatUserScript chatTapUserScript(std::string_view tapScript) {
    return {withChannel(tapScript), ChatUserScript::At::documentEnd};
}

}  // namespace telvane::ChatPageScripts
