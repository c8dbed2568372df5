/*
 * Maps what a player page reports, a message or a failed load, to a PlaybackFailure kind, and
 * gives each kind the failure card's texts. Messages are reduced to trimmed text and tested from
 * the most specific signs down: interstitial pages, embed refusal codes, phrases of a gone video,
 * then bare keywords; the first match wins and anything else yields nothing. The card texts also
 * feed a one-line form, and the tray gets a warning for one kind.
 */
#include "TelvaneCore/Player/PlaybackFailureClassifier.h"

#include <array>
#include <cmath>

#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/PlatformTexts.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane::PlaybackFailureClassifier {

namespace {

std::optional<std::string> messageText(const Json& message) {
    if (message.is_string()) return message.get<std::string>();
    if (message.is_number_integer()) return message.dump();
    if (message.is_number_float()) {
        const double d = message.get<double>();
        // A whole float such as 152.0 becomes "152" so it can match the codes; the 1e15 bound
        // keeps the cast to long long in range, and other floats keep their JSON form.
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 1e15)
            return std::to_string(static_cast<long long>(d));
        return message.dump();
    }
    return std::nullopt;  // booleans, objects, lists, null
}

std::string replaced(std::string s, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // replaced again.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

bool isEmbedRefusalCode(const std::string& lower) {
    // En and em dashes become hyphens and spaces go, so "152 – 4" reads as "152-4" and matches.
    std::string code = replaced(replaced(lower, "\u2013", "-"), "\u2014", "-");
    std::erase(code, ' ');
    return code == "152" || code.starts_with("152-") || code == "101" || code == "150" || code == "153";
}

constexpr std::array<std::string_view, 6> gonePhrases{
    "video unavailable", "this video is unavailable", "video is private",
    "private video",     "no longer available",       "playback error",
};

}  // namespace

std::optional<PlaybackFailure> classify(const Json& message) {
    const auto raw = messageText(message);
    if (!raw) return std::nullopt;
    const std::string text = text::trimmed(*raw);
    if (text.empty()) return std::nullopt;
    // The interstitial checks run on the trimmed text before lowercasing; either one means
    // blocked, even when the text also carries a gone phrase.
    if (YouTubeURL::isBotInterstitialText(text)) return PlaybackFailure::blocked;
    if (isConsentInterstitialText(text)) return PlaybackFailure::blocked;
    const std::string lower = text::lowercased(text);
    if (isEmbedRefusalCode(lower)) return PlaybackFailure::embedDisabled;
    if (YouTubeURL::isUnavailableEmbedText(text)) return PlaybackFailure::embedDisabled;
    // A phrase found anywhere in the lowercased text means unavailable, e.g. "Error: Video
    // unavailable".
    for (const auto phrase : gonePhrases) {
        if (lower.find(phrase) != std::string::npos) return PlaybackFailure::unavailable;
    }
    // Bare keywords count only as the whole message, after every phrase check has failed.
    if (lower == "bot" || lower == "consent") return PlaybackFailure::blocked;
    if (lower == "unavailable" || lower == "100") return PlaybackFailure::unavailable;
    return std::nullopt;
}

bool isConsentInterstitialText(std::string_view text) {
    const std::string lower = text::lowercased(text);
    const auto has = [&](std::string_view s) { return lower.find(s) != std::string::npos; };
    // The cookie phrase alone is not enough; the text must also name youtube.
    return has("before you continue to youtube") || (has("we use cookies and data") && has("youtube"));
}

std::optional<PlaybackFailure> classify(const WebLoadError& navigationError) {
    // No error domain means the load did not fail.
    if (navigationError.domain == WebLoadError::Domain::none) return std::nullopt;
    // A stopped load is the page moving on, not a failure.
    if (navigationError.stopped || navigationError.code == WebLoadError::abortedCode) return std::nullopt;
    // Every other failed load, whatever its code, counts as a network failure.
    return PlaybackFailure::network;
}

PlaybackFailureCopy copy(PlaybackFailure failure, bool savedCopy) {
    constexpr std::string_view retry = "Try again";
    // Only the unavailable kind has a saved copy wording; every other kind reads the same for a
    // saved copy.
    if (savedCopy && failure == PlaybackFailure::unavailable) {
        return {"This saved copy cannot play",
                "The file has gone from the save folder, or leads outside it. Save the video again, or watch it on "
                "YouTube.",
                std::string(retry),
                "Watch on YouTube",
                true,
                "play.slash.fill"};
    }
    switch (failure) {
        case PlaybackFailure::blocked:
            return {"YouTube blocked this connection",
                    "YouTube does this on some VPN servers. Pick a different VPN location, or turn the VPN off, then "
                    "try again.",
                    std::string(retry),
                    "Watch on YouTube",
                    true,
                    "hand.raised.fill"};
        case PlaybackFailure::embedDisabled:
            return {"This one plays on YouTube only",
                    "The channel keeps this stream off other apps. Open it on YouTube and it will play.",
                    std::string(retry),
                    "Watch on YouTube",
                    true,
                    "play.slash.fill"};
        case PlaybackFailure::unavailable:
            return {"This stream has gone",
                    "It has either just finished or been made private. The channel will show up again next time it "
                    "goes live.",
                    std::string(retry),
                    "Open on YouTube",
                    true,
                    "moon.zzz.fill"};
        // The network card is the only one that hides the watch button.
        case PlaybackFailure::network:
            return {"Nothing is getting through",
                    std::string(PlatformTexts::yourComputerSentence) +
                        " cannot reach YouTube right now. Check the internet connection, then try again.",
                    std::string(retry),
                    "Open on YouTube",
                    false,
                    "wifi.exclamationmark"};
        case PlaybackFailure::decoder:
            return {std::string(PlatformTexts::thisComputerSentence) + " cannot keep decoding it",
                    "Video decoder failed repeatedly \u2014 retry or lower quality",
                    std::string(retry),
                    "Watch on YouTube",
                    true,
                    "exclamationmark.triangle.fill"};
        case PlaybackFailure::pageHung:
            return {"The page stopped responding",
                    "The video's page froze twice, so it was stopped. Try again, or watch it on YouTube.",
                    std::string(retry),
                    "Watch on YouTube",
                    true,
                    "exclamationmark.circle"};
        // The web engine cannot start in this run: the card says what to do and offers no retry.
        case PlaybackFailure::engineAsRoot:
            return {"Videos cannot play as root",
                    "Run Telvane as your own user, or set QTWEBENGINE_DISABLE_SANDBOX=1 to play without the web "
                    "engine's sandbox.",
                    std::string(retry),
                    "Open on YouTube",
                    true,
                    "exclamationmark.triangle.fill",
                    false};
        case PlaybackFailure::engineSandbox:
            return {"The player's sandbox cannot start",
                    std::string(PlatformTexts::thisComputerSentence) +
                        " keeps the web engine's sandbox from starting. Allow user namespaces, or set "
                        "QTWEBENGINE_DISABLE_SANDBOX=1 to play without it.",
                    std::string(retry),
                    "Open on YouTube",
                    true,
                    "exclamationmark.triangle.fill",
                    false};
        case PlaybackFailure::engineFailed:
            return {"The player cannot start",
                    "Telvane's web engine did not start; \"telvane log\" says why. Reinstalling Telvane mends a "
                    "missing or broken engine.",
                    std::string(retry),
                    "Open on YouTube",
                    true,
                    "exclamationmark.triangle.fill",
                    false};
    }
    // A value that matches no case gets an empty card, with the retry shown by default.
    return {};
}

// E.g. "This stream has gone — It has either just finished or been made private. …".
std::string line(const PlaybackFailureCopy& copy) { return copy.headline + " \u2014 " + copy.detail; }

std::optional<std::string> trayHint(std::optional<PlaybackFailure> failure) {
    // Only a blocked connection has a tray warning; no failure or any other kind gives none.
    if (failure == PlaybackFailure::blocked) return "YouTube is blocking this VPN \u2014 try another location";
    return std::nullopt;
}

}  // namespace telvane::PlaybackFailureClassifier
