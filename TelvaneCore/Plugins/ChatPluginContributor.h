#pragma once

#include <functional>
#include <optional>
#include <string>

#include "TelvaneCore/Chat/ChatTicker.h"
#include "TelvaneCore/Plugins/PipPluginContributor.h"

namespace telvane {

// The chat plugin in one window: the ticker's line while its "ticker"
// option is on, and the wish for the chat column. The window feeds the
// ticker the tapped messages, keeps `videoId` its own and sets both column
// questions before every refresh.
class ChatPluginContributor final : public PipPluginContributor {
public:
    ChatPluginContributor() : PipPluginContributor(PluginID::chat) {}

    std::vector<PipShelfItem> shelfItems(const PipShelfContext& context) override;
    bool wantsChatColumn() const override { return columnAvailable(); }
    // Empties the ticker and answers no to both questions from now on.
    void stop() override;

    ChatTicker ticker;
    std::optional<std::string> videoId;
    // The column option is on and the window has a chat to place as the column.
    std::function<bool()> columnAvailable = [] { return false; };
    // That chat is placed as the column now.
    std::function<bool()> columnShown = [] { return false; };
};

}  // namespace telvane
