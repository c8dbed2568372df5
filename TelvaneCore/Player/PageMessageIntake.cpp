#include "TelvaneCore/Player/PageMessageIntake.h"

#include <fmt/format.h>

#include <algorithm>

#include "TelvaneCore/Chat/ChatTap.h"

namespace telvane {

namespace {

// The view lets through twice what the page's gate does: the gate's
// posts may arrive bunched, and only a page that got past it meets this.
constexpr double arrivalSlack = 2;

}  // namespace

PageMessageLimits PageMessageLimits::playerPage() {
    PageMessageLimits limits;
    // A statistics report, the longest, is a couple of kilobytes.
    limits.maxChars = std::size_t{64} * 1024;
    limits.perSecond = 50;
    limits.burst = 100;
    limits.latestOnly = {"playback:position:", "playback:buffering:", "playback:stats:", "playback:waiting:",
                         "decode:dropped:",    "live:behind:",        "live:edge:"};
    return limits;
}

PageMessageLimits PageMessageLimits::chatPage() {
    PageMessageLimits limits;
    // The longest post of the chat's scripts is a full tap batch, some 25,000
    // characters; the tap's reader takes no post longer than this anyway.
    limits.maxChars = ChatTap::maxBodyCharacters;
    // The tap posts at most four times a second; a heartbeat, a view report
    // or a request for more comments comes now and then.
    limits.perSecond = 10;
    limits.burst = 20;
    limits.latestOnly = {"hb:"};
    return limits;
}

PageMessageTally& PageMessageTally::operator+=(const PageMessageTally& other) {
    coalesced += other.coalesced;
    dropped += other.dropped;
    refused += other.refused;
    return *this;
}

PageMessageIntake::PageMessageIntake(PageMessageLimits limits) : limits_(std::move(limits)) {
    tokens_ = limits_.burst * arrivalSlack;
}

void PageMessageIntake::setLimits(PageMessageLimits limits) {
    limits_ = std::move(limits);
    tokens_ = std::min(tokens_, limits_.burst * arrivalSlack);
}

PageMessageIntake::Verdict PageMessageIntake::arrive(std::size_t chars, Date now) {
    if (chars > limits_.maxChars) {
        ++tally_.refused;
        return Verdict::refuse;
    }
    const double capacity = limits_.burst * arrivalSlack;
    if (refilledAt_) {
        const double elapsed = std::max(0.0, now - *refilledAt_);
        tokens_ = std::min(capacity, tokens_ + elapsed * limits_.perSecond * arrivalSlack);
    }
    refilledAt_ = now;
    if (tokens_ < 1) {
        ++tally_.dropped;
        return Verdict::drop;
    }
    tokens_ -= 1;
    ++taken_;
    return Verdict::take;
}

void PageMessageIntake::pageTallied(const PageMessageTally& tally) {
    // Counts a page makes up cannot be negative.
    tally_ += PageMessageTally{std::max<std::int64_t>(0, tally.coalesced), std::max<std::int64_t>(0, tally.dropped),
                               std::max<std::int64_t>(0, tally.refused)};
}

void PageMessageIntake::documentChanged() {
    tally_ = {};
    taken_ = 0;
    logged_ = false;
}

std::optional<std::string> PageMessageIntake::lineToLog(std::string_view origin) {
    if (logged_ || !tally_.any()) return std::nullopt;
    logged_ = true;
    return fmt::format(
        "web: the page at {} posts past its limits ({:g} a second, {} characters a post): its running reports are "
        "thinned to the latest and the rest dropped ({} coalesced, {} dropped, {} refused so far)",
        origin, limits_.perSecond, limits_.maxChars, tally_.coalesced, tally_.dropped, tally_.refused);
}

}  // namespace telvane
