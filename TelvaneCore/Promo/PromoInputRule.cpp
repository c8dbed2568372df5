/*
 * Decides whether an input event belongs to the banner. decide drops any event not sent to the
 * banner's window, then hands key downs to decideKey and scrolls to decideScroll. Only
 * decideScroll feeds the caller's PromoSwipe. Every other path returns `through`, which swallows
 * nothing and carries no step.
 */
#include "TelvaneCore/Promo/PromoInputRule.h"

namespace telvane::PromoInputRule {

namespace {

constexpr Decision through{};

Decision decideKey(const Event& event) {
    // Any one of these lets the arrow through, so a left arrow typed in a text field still moves
    // the caret.
    if (!event.windowIsKey || !event.overBanner || event.editingText || event.commandModifier) return through;
    switch (event.key) {
        // Right pages forward by one slide, left back by one.
        case Event::Key::right: return {true, 1};
        case Event::Key::left: return {true, -1};
        case Event::Key::other: break;
    }
    return through;
}

Decision decideScroll(const Event& event, PromoSwipe& swipe) {
    // The window need not be key: a swipe over a panel in the background still pages it.
    if (!event.overBanner) return through;
    const PromoSwipe::Outcome outcome =
        swipe.feed(event.dx, event.dy, event.precise, event.inverted, event.phase, event.time);
    // A pass leaves the event to the list beneath; any other outcome swallows it and carries the
    // swipe's step.
    if (outcome.kind == PromoSwipe::Outcome::Kind::pass) return through;
    return {true, outcome.step};
}

}  // namespace

Decision decide(const Event& event, PromoSwipe& swipe) {
    if (!event.bannerWindow) return through;
    switch (event.kind) {
        case Event::Kind::keyDown: return decideKey(event);
        case Event::Kind::scroll: return decideScroll(event, swipe);
        case Event::Kind::other: break;
    }
    return through;
}

}  // namespace telvane::PromoInputRule
