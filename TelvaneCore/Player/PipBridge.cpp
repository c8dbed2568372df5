/*
 * Builds player-page calls as JavaScript text and sends them through PipBridge. Each PipPageCall
 * factory writes "name(args)" with callOf, turns every text or floating-point argument into a
 * literal with PipScriptText, and marks whether the call waits for the page's ready flag.
 * PipBridge::run drops the call or hands its script to the evaluator, and logs failures. It then
 * passes the answer to wrappers such as positionNow, whose result is read by position.
 */
#include "TelvaneCore/Player/PipBridge.h"

#include <charconv>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace {

// Arguments go in as written, unquoted, so callers pass literals from PipScriptText or integer
// text from std::to_string or fmt.
std::string callOf(std::string_view function, std::string_view arguments = {}) {
    return fmt::format("{}({})", function, arguments);
}

PipPageCall plainCall(std::string_view function) { return {callOf(function), false}; }

}  // namespace

namespace PipScriptText {

std::string string(std::string_view input) {
    // Ill-formed bytes are replaced before the walk, so the loop reads code points from the
    // repaired copy, not from the input.
    const std::string repaired = text::repairedUTF8(input);
    std::string out = "'";
    std::size_t pos = 0;
    while (pos < repaired.size()) {
        const char32_t c = text::nextCodePoint(repaired, pos);
        // Example: a'b<c becomes 'a\'b\x3Cc', so neither a quote nor a "</script>" inside the text
        // can end the literal or the script element.
        switch (c) {
            case U'\\': out += "\\\\"; break;
            case U'\'': out += "\\'"; break;
            case U'"': out += "\\\""; break;
            case U'\n': out += "\\n"; break;
            case U'\r': out += "\\r"; break;
            case U'\t': out += "\\t"; break;
            case U'<': out += "\\x3C"; break;
            case U'>': out += "\\x3E"; break;
            // U+2028 and U+2029 end a line in JavaScript source, so they are escaped the same way
            // \n is.
            case U'\u2028': out += "\\u2028"; break;
            case U'\u2029': out += "\\u2029"; break;
            default:
                // Other C0 controls and DEL become two-digit hex escapes, e.g. U+0001 gives \x01;
                // everything else is re-encoded as UTF-8.
                if (c < 0x20 || c == 0x7F) {
                    out += fmt::format("\\x{:02X}", static_cast<unsigned>(c));
                } else {
                    text::appendUTF8(out, c);
                }
        }
    }
    out += '\'';
    return out;
}

std::optional<std::string> number(double value) {
    // Non-finite values are refused here, and each caller decides what that means: setPlayback
    // writes null, and seek gives no call.
    if (!std::isfinite(value)) return std::nullopt;
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc{}) return std::nullopt;
    std::string out(buffer, end);
    // to_chars writes the shortest round-trip text, and whole numbers get ".0": 90 gives "90.0",
    // while "1e+21" keeps its exponent unchanged.
    if (out.find_first_of(".e") == std::string::npos) out += ".0";
    return out;
}

}  // namespace PipScriptText

namespace S = PipScriptText;

// setVolume, fadeVolumeIn and setHover need the ready flag, so run drops them until the page has
// posted "ready"; the other calls go through regardless.
PipPageCall PipPageCall::setVolume(int volume) { return {callOf("setEmbedVolume", std::to_string(volume)), true}; }

PipPageCall PipPageCall::fadeVolumeIn(int milliseconds, int volume) {
    return {callOf("fadeEmbedVolumeIn", fmt::format("{}, {}", milliseconds, volume)), true};
}

PipPageCall PipPageCall::fadeVolumeOut(int milliseconds) {
    return {callOf("fadeEmbedVolumeOut", std::to_string(milliseconds)), false};
}

PipPageCall PipPageCall::setPlayback(std::optional<double> rate, std::optional<std::string_view> quality,
                                     bool pinned) {
    // Example: rate 1.5, quality "q" and pinned give setEmbedPlayback(1.5, 'q', 'q'); an infinite
    // rate writes null first, and unpinned writes null third.
    const std::string rateText = rate ? S::number(*rate).value_or("null") : "null";
    const std::string qualityText = quality ? S::string(*quality) : "null";
    const std::string floorText = pinned && quality ? qualityText : "null";
    return {callOf("setEmbedPlayback", fmt::format("{}, {}, {}", rateText, qualityText, floorText)), false};
}

std::optional<PipPageCall> PipPageCall::seek(double seconds) {
    const auto text = S::number(seconds);
    if (!text) return std::nullopt;
    return PipPageCall{callOf("seekEmbedTo", *text), false};
}

PipPageCall PipPageCall::positionNow() { return plainCall("embedPositionNow"); }
PipPageCall PipPageCall::watchStats(bool on) { return {callOf("watchEmbedStats", S::boolean(on)), false}; }
PipPageCall PipPageCall::watchSampler(bool on) { return {callOf("watchEmbedSampler", S::boolean(on)), false}; }
PipPageCall PipPageCall::setSpinnerHidden(bool hidden) {
    return {callOf("setEmbedSpinnerHidden", S::boolean(hidden)), false};
}
PipPageCall PipPageCall::setVideoHidden(bool hidden) {
    return {callOf("setEmbedVideoHidden", S::boolean(hidden)), false};
}
PipPageCall PipPageCall::setHover(bool inside) { return {callOf("setEmbedHover", S::boolean(inside)), true}; }
PipPageCall PipPageCall::play() { return plainCall("playEmbedVideo"); }
PipPageCall PipPageCall::pause() { return plainCall("pauseEmbedVideo"); }
PipPageCall PipPageCall::muteAndPause() { return plainCall("muteAndPauseEmbedVideo"); }
PipPageCall PipPageCall::stopAudio() { return plainCall("stopEmbedAudio"); }
PipPageCall PipPageCall::seekToLive() { return plainCall("seekEmbedToLive"); }
PipPageCall PipPageCall::like() { return plainCall("likeEmbedVideo"); }
PipPageCall PipPageCall::readLike() { return plainCall("readEmbedLike"); }

std::optional<PipPageCall> PipPageCall::navigate(std::string_view videoId) {
    if (!YouTubeURL::videoIdIsValid(videoId)) return std::nullopt;
    return PipPageCall{callOf("navigateEmbedTo", S::string(videoId)), false};
}

bool PipBridge::run(const PipPageCall& call, std::function<void(const std::optional<Json>&)> result) {
    if (!evaluator_) return false;
    if (call.requiresReady && !pageReady) return false;
    // The script is copied into the completion because `call` is a reference that may be gone by
    // the time the evaluator answers.
    evaluator_(call.script, [script = call.script, result = std::move(result)](const Outcome& outcome) {
        if (outcome) {
            if (result) result(*outcome);
            return;
        }
        // A failure from an invalidated web view is silent, and any other failure is logged with
        // its script; either way `result` still hears back, with nothing.
        if (const auto line = failureLine(script, outcome.error())) TelLog::player().error("{}", *line);
        if (result) result(std::nullopt);
    });
    return true;
}

bool PipBridge::navigate(std::string_view videoId) {
    const auto call = PipPageCall::navigate(videoId);
    return call && run(*call);
}

void PipBridge::positionNow(std::function<void(const Position&)> completion) {
    // `completion` is copied into the lambda, not moved, because the dropped-call branch below
    // still calls it.
    const bool ran = run(PipPageCall::positionNow(), [completion](const std::optional<Json>& result) {
        if (completion) completion(position(result));
    });
    // A dropped call answers synchronously, before positionNow returns; a sent call answers later.
    if (!ran && completion) completion(Position{});
}

PipBridge::Position PipBridge::position(const std::optional<Json>& result) {
    // Example: {"t": 12.5, "id": "abc"} gives (12.5, "abc"), while a missing key, a text "t" or a
    // non-object gives (0, no id).
    if (!result || !result->is_object()) return {};
    const auto t = result->find("t");
    const auto id = result->find("id");
    if (t == result->end() || id == result->end() || !t->is_number() || !id->is_string()) return {};
    return {t->get<double>(), id->get<std::string>()};
}

std::optional<std::string> PipBridge::failureLine(std::string_view script, const CallFailure& failure) {
    if (failure.invalidated) return std::nullopt;
    return fmt::format("page call failed: {} \u2014 {}", script, failure.description);
}

}  // namespace telvane
