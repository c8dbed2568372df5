/*
 * Turns an import phase into what the import window shows, and splits a loaded list into
 * fixed-size pages. `content` picks the message, the busy state, the buttons and whether the list
 * appears; a loaded phase takes its heading from `SubscriptionImport::header`. `pageStarts` gives
 * the list index where each page begins.
 */
#include "TelvaneCore/Onboarding/SubscriptionImportPhase.h"

#include "TelvaneCore/Onboarding/SubscriptionImport.h"

namespace telvane::SubscriptionImportLayout {

// Fields are filled in order: text, busy, sign-in button, try-again button, list, engine card. A
// partial load keeps the list and also shows try-again. A loading phase with readSoFar 0 shows no
// count; with 3 it adds " 3 so far".
SubscriptionImportContent content(const SubscriptionImportPhase& phase, int readSoFar, std::size_t count) {
    using Kind = SubscriptionImportPhase::Kind;
    switch (phase.kind) {
        case Kind::loading: {
            std::string text = "Reading your subscriptions\u2026";
            if (readSoFar >= 1) text += " " + std::to_string(readSoFar) + " so far";
            return {text, true, false, false, false};
        }
        case Kind::signedOut:
            return {"Sign in to YouTube to see the channels you subscribe to.", false, true, true, false};
        case Kind::sessionNotAccepted:
            return {
                "YouTube didn\u2019t accept the saved sign-in. Try again, or sign out and back in from "
                "Settings \u203A Account.",
                false, false, true, false};
        case Kind::failed: return {"YouTube didn\u2019t answer with your subscriptions.", false, false, true, false};
        case Kind::noWebEngine: return {.engineCard = true};
        case Kind::loaded:
            return {SubscriptionImport::header(count, phase.capped, phase.partial), false, false, phase.partial, true};
    }
    // Reached only for a kind outside the enumerators; it yields an empty, idle content.
    return {};
}

// A count of 45 gives 0, 20 and 40; a count of 0 gives no pages.
std::vector<std::size_t> pageStarts(std::size_t count) {
    std::vector<std::size_t> starts;
    for (std::size_t start = 0; start < count; start += pageSize) starts.push_back(start);
    return starts;
}

}  // namespace telvane::SubscriptionImportLayout
