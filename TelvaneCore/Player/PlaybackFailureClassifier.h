#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Player/PlaybackFailure.h"
#include "TelvaneCore/Player/WebLoadError.h"
#include "TelvaneCore/Support/Json.h"

namespace telvane {

// The failure card's texts for one kind.
struct PlaybackFailureCopy {
    std::string headline;
    std::string detail;
    std::string retryTitle;
    std::string watchTitle;
    bool showsWatchOnYouTube = false;
    std::string symbol;  // an icon name
    // Whether "Try again" can help: not while the web engine cannot start.
    bool showsRetry = true;
    bool operator==(const PlaybackFailureCopy&) const = default;
};

// Which failure a page message or a failed load means, and what the card says.
namespace PlaybackFailureClassifier {

// A page message no report reader took: text, or a number as its digits.
[[nodiscard]] std::optional<PlaybackFailure> classify(const Json& message);
bool isConsentInterstitialText(std::string_view text);
// A failed load of the player's web view.
[[nodiscard]] std::optional<PlaybackFailure> classify(const WebLoadError& navigationError);

// A saved copy that cannot play says so, not that the stream has gone.
PlaybackFailureCopy copy(PlaybackFailure failure, bool savedCopy = false);
// The card's headline and explanation in one line, as the log and a
// one-line message say it.
std::string line(const PlaybackFailureCopy& copy);
// The warning line of the panel for a failure, if it has one.
[[nodiscard]] std::optional<std::string> trayHint(std::optional<PlaybackFailure> failure);

}  // namespace PlaybackFailureClassifier

}  // namespace telvane
