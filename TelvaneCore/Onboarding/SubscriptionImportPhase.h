#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "TelvaneCore/Model/PlaybackFailure.h"

namespace telvane {

// Where one import window stands: a list came back (possibly empty), a
// fetch runs, the site answered as signed out (with or without the site's
// sign-in cookies in the store), nothing could be read, or nothing was asked
// for the web engine cannot start.
struct SubscriptionImportPhase {
    enum class Kind { loaded, loading, signedOut, sessionNotAccepted, failed, noWebEngine };
    Kind kind = Kind::loading;
    bool capped = false;  // loaded only
    bool partial = false;
    PlaybackFailure engine = PlaybackFailure::engineFailed;  // noWebEngine only

    static SubscriptionImportPhase loaded(bool capped, bool partial) { return {Kind::loaded, capped, partial}; }
    static SubscriptionImportPhase noWebEngine(PlaybackFailure why) { return {Kind::noWebEngine, false, false, why}; }
    bool operator==(const SubscriptionImportPhase&) const = default;
};

// What the import window shows in a phase.
struct SubscriptionImportContent {
    std::string text;  // the centred message, or the heading above the list
    bool busy = false;
    bool signInButton = false;
    bool tryAgainButton = false;
    bool list = false;
    // The player's card for the phase's engine failure, in place of the text.
    bool engineCard = false;

    bool operator==(const SubscriptionImportContent&) const = default;
};

namespace SubscriptionImportLayout {

inline constexpr std::size_t pageSize = 20;

// `readSoFar` counts the channels of the running fetch; `count` those of the list.
SubscriptionImportContent content(const SubscriptionImportPhase& phase, int readSoFar, std::size_t count);

// Where each page of the list begins: 0, 20, 40, … below `count`.
std::vector<std::size_t> pageStarts(std::size_t count);

}  // namespace SubscriptionImportLayout

}  // namespace telvane
