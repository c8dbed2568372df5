#pragma once

#include <optional>
#include <vector>

#include "TelvaneCore/Chat/ChatTap.h"
#include "TelvaneCore/Model/PipShelf.h"
#include "TelvaneCore/Model/PipShelfItem.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// The chat message the chat plugin's ticker shows under the player: the
// newest tapped one, except that a Super Chat holds the ticker for 8 s (the
// newest ordinary message waits meanwhile); redraws are throttled. A plain
// value: the caller passes the time into every operation.
class ChatTicker {
public:
    static constexpr double highlightSeconds = 8;
    static constexpr double redrawInterval = 0.25;

    std::optional<ChatTap::Message> shown;
    std::optional<Date> shownAt;
    std::optional<ChatTap::Message> pending;

    // One batch of tapped messages, oldest first; true when the shelf should
    // be redrawn now.
    bool accept(const std::vector<ChatTap::Message>& messages, Date now);
    // The pending message takes the ticker once no Super Chat holds it.
    void settle(Date now);
    // A Super Chat is shown and less than 8 s old (a clock that went back counts as held).
    bool isHighlighted(Date now) const;
    void reset() { *this = ChatTicker(); }
    // The ticker's shelf item: none when nothing is shown, or in full screen
    // beside the chat column.
    std::vector<PipShelfItem> items(Date now, PipShelf::SizeClass sizeClass, bool columnShown) const;

    bool operator==(const ChatTicker&) const = default;

private:
    std::optional<Date> lastRedraw_;
};

}  // namespace telvane
