/*
 * Chooses the message the ticker shows. accept walks a batch oldest first, and each message
 * replaces the shown one unless a highlighted Super Chat holds the ticker; an ordinary message
 * then waits as pending, and only the newest waits. settle lets the pending message take over once
 * the hold ends. items turns the shown message into one shelf pill of coloured runs.
 */
#include "TelvaneCore/Chat/ChatTicker.h"

#include <utility>

namespace telvane {

bool ChatTicker::isHighlighted(Date now) const {
    return shown && shown->superChat && shownAt && now - *shownAt < highlightSeconds;
}

bool ChatTicker::accept(const std::vector<ChatTap::Message>& messages, Date now) {
    if (messages.empty()) return false;
    settle(now);
    for (const ChatTap::Message& message : messages) {
        // A Super Chat is never held back: a newer one replaces a highlighted one and restarts its
        // 8 s.
        if (!message.superChat && isHighlighted(now)) {
            pending = message;
            continue;
        }
        shown = message;
        shownAt = now;
        pending.reset();
    }
    // A change that is not redrawn now shows at the shelf's next refresh.
    if (lastRedraw_ && now - *lastRedraw_ < redrawInterval) return false;
    lastRedraw_ = now;
    return true;
}

void ChatTicker::settle(Date now) {
    if (isHighlighted(now) || !pending) return;
    shown = std::exchange(pending, std::nullopt);
    shownAt = now;
}

std::vector<PipShelfItem> ChatTicker::items(Date now, PipShelf::SizeClass sizeClass, bool columnShown) const {
    if (!shown) return {};
    // The column shows the chat itself.
    if (sizeClass == PipShelf::SizeClass::fullScreen && columnShown) return {};
    const bool highlighted = isHighlighted(now);
    using Tone = PipShelfItem::Tone;
    std::vector<PipShelfItem::Run> runs;
    const ChatTap::Message& m = *shown;
    // For example, a highlighted "A" saying "hi" with amount "$5" at a non-tiny size gives the
    // runs "$5 ", "A: " and "hi", all accent.
    if (highlighted && sizeClass != PipShelf::SizeClass::tiny && !m.amount.empty())
        runs.push_back({m.amount + " ", Tone::accent});
    if (!m.author.empty()) runs.push_back({m.text.empty() ? m.author : m.author + ": ", Tone::accent});
    if (!m.text.empty()) {
        runs.push_back({m.text, highlighted ? Tone::accent : Tone::muted});
    } else if (runs.empty()) {
        if (m.amount.empty()) return {};
        runs.push_back({m.amount, Tone::accent});
    }
    PipShelfItem item;
    item.id = "chat.ticker";
    item.plugin = PluginID::chat;
    item.runs = std::move(runs);
    item.emphasis = highlighted ? ShelfPillEmphasis::superChat : ShelfPillEmphasis::normal;
    return {std::move(item)};
}

}  // namespace telvane
