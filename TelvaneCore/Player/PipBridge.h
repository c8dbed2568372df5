#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Support/Json.h"

namespace telvane {

// One call of a function the player page scripts define: the script text and
// whether it is dropped until the page has posted "ready". Every argument is
// written so that no input can end the call or the script around it.
struct PipPageCall {
    std::string script;
    bool requiresReady = false;

    static PipPageCall setVolume(int volume);
    static PipPageCall fadeVolumeIn(int milliseconds, int volume);
    static PipPageCall fadeVolumeOut(int milliseconds);
    // The rate (null when absent or not finite), the quality and, when
    // `pinned`, the quality again as the floor (null otherwise).
    static PipPageCall setPlayback(std::optional<double> rate, std::optional<std::string_view> quality, bool pinned);
    // Nothing for a position that is not a finite number.
    [[nodiscard]] static std::optional<PipPageCall> seek(double seconds);
    static PipPageCall positionNow();
    static PipPageCall watchStats(bool on);
    static PipPageCall watchSampler(bool on);
    static PipPageCall setSpinnerHidden(bool hidden);
    static PipPageCall setVideoHidden(bool hidden);
    static PipPageCall setHover(bool inside);
    static PipPageCall play();
    static PipPageCall pause();
    static PipPageCall muteAndPause();
    static PipPageCall stopAudio();
    static PipPageCall seekToLive();
    static PipPageCall like();
    static PipPageCall readLike();
    // Nothing for a text that is not a video id.
    [[nodiscard]] static std::optional<PipPageCall> navigate(std::string_view videoId);

    bool operator==(const PipPageCall&) const = default;
};

namespace PipScriptText {

// A single-quoted JavaScript string of any text: quotes, backslashes, line
// breaks (U+2028 and U+2029 too) and control characters escaped, "<" and ">"
// as escapes so the text can never close a script element, ill-formed UTF-8
// replaced.
std::string string(std::string_view text);
// The shortest decimal that reads back to the same number, whole numbers with
// ".0" ("90.0", "12.5"); nothing for NaN and the infinities.
[[nodiscard]] std::optional<std::string> number(double value);
inline std::string boolean(bool value) { return value ? "true" : "false"; }

}  // namespace PipScriptText

// The only way the application calls the player page: over one web view,
// which it never keeps alive, with the page-ready flag that some calls wait
// for. Calls are not queued: a call the page is not ready for is dropped.
class PipBridge {
public:
    struct CallFailure {
        bool invalidated = false;  // the web view went away: not worth a log line
        std::string description;
        bool operator==(const CallFailure&) const = default;
    };
    using Outcome = std::expected<Json, CallFailure>;
    using Completion = std::function<void(const Outcome&)>;
    // Evaluates a script in the page and calls the completion once, later.
    using Evaluator = std::function<void(const std::string& script, Completion completion)>;

    // What `positionNow` gives: (0, no id) for anything but {"t": number, "id": text}.
    struct Position {
        double seconds = 0;
        std::optional<std::string> videoId;
        bool operator==(const Position&) const = default;
    };

    bool pageReady = false;

    void attach(Evaluator evaluator) { evaluator_ = std::move(evaluator); }
    void detach() {
        evaluator_ = nullptr;
        pageReady = false;
    }
    bool hasWebView() const { return static_cast<bool>(evaluator_); }

    // False when dropped: no web view, or not ready for a call that waits.
    // `result` gets the page's answer, or nothing after a failure.
    bool run(const PipPageCall& call, std::function<void(const std::optional<Json>&)> result = {});

    bool setVolume(int volume) { return run(PipPageCall::setVolume(volume)); }
    bool fadeVolumeIn(int milliseconds, int volume) { return run(PipPageCall::fadeVolumeIn(milliseconds, volume)); }
    bool fadeVolumeOut(int milliseconds) { return run(PipPageCall::fadeVolumeOut(milliseconds)); }
    bool setSpinnerHidden(bool hidden) { return run(PipPageCall::setSpinnerHidden(hidden)); }
    bool setVideoHidden(bool hidden) { return run(PipPageCall::setVideoHidden(hidden)); }
    bool muteAndPause() { return run(PipPageCall::muteAndPause()); }
    bool stopAudio() { return run(PipPageCall::stopAudio()); }
    bool navigate(std::string_view videoId);
    // Without a web view the answer (0, no id) comes at once.
    void positionNow(std::function<void(const Position&)> completion);

    static Position position(const std::optional<Json>& result);
    // "page call failed: <script> — <description>"; nothing for an invalidated view.
    [[nodiscard]] static std::optional<std::string> failureLine(std::string_view script, const CallFailure& failure);

private:
    Evaluator evaluator_;
};

}  // namespace telvane
