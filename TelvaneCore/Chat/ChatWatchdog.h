#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// The judge of a live-chat page's health: it reads the page's heartbeats and
// the gaps between them, picks one remedy (nudge, reload, rebuild or hold
// back) and rations reloads so that a failing page is not reloaded in a loop.
// A plain value without timers: the chat window measures (whether its drawer
// is visible, the time) and acts. A silent page that a reload does not bring
// back is rebuilt. A renderer that hangs takes no reload at all (it would go
// into the same renderer): the window asks it a small question at every
// silence check, and one that leaves `hungChecks` of them unanswered is
// silent at once, and is ended and rebuilt without waiting out the ration's gap.
class ChatWatchdog {
public:
    enum class Verdict { healthy, dead, pollStalled, paintStalled, silent, notFollowing };
    enum class Action { none, reload, followNudge, paintNudge, rebuild, heldForTyping, rationed };

    // One heartbeat as the watchdog reads it.
    struct Beat {
        bool pageHidden = false;
        // The chat list ends with a server error other than a reconnect notice.
        bool err = false;
        // Seconds since the page last polled; negative when it streams or never polled.
        std::int64_t pollAge = -1;
        // Animation frames since the previous beat; 0: the page did not paint.
        std::int64_t raf = 0;
        // The jump-to-newest button is showing: the list is not following.
        bool showMore = false;
        bool typing = false;
        // Seconds since the viewer last scrolled; negative when never.
        std::int64_t scrollAge = -1;
        bool operator==(const Beat&) const = default;
    };

    static constexpr std::int64_t pollStallSeconds = 60;
    static constexpr double silentSeconds = 75.0;
    static constexpr int stallBeats = 2;
    static constexpr std::int64_t userScrollGraceSeconds = 10;
    static constexpr double minReloadGapSeconds = 120.0;
    static constexpr std::size_t maxReloadsPerHour = 5;
    static constexpr std::int64_t summaryEveryBeats = 5;
    static constexpr std::uint64_t hungChecks = 2;

    // The last verdict of a beat or of the silence check.
    Verdict verdict = Verdict::healthy;
    std::int64_t beats = 0;
    // The chat waits parked out of sight for the chat plugin.
    bool parked = false;

    // Counts a heartbeat; stores and returns the verdict.
    Verdict beat(const Beat& beat, bool drawerVisible, Date now);
    // The periodic check for missing heartbeats: `silent` or nothing.
    std::optional<Verdict> silence(bool drawerVisible, Date now);
    // The page's document was replaced: the streaks and the silence clock start again.
    void documentReplaced(Date now);
    // The remedy for a verdict.
    Action action(Verdict verdict, bool typing, bool drawerVisible, Date now);
    // The page's renderer died.
    Action processDied(bool drawerVisible, Date now);
    // The drawer has come into sight.
    Action becameVisible(Date now);
    // A new question for the page's renderer; its number comes back with the answer.
    std::uint64_t ask() { return ++asked_; }
    // The renderer answered question `number`: it runs.
    void answered(std::uint64_t number) { answered_ = std::max(answered_, number); }
    // A question is out that the renderer has not answered yet.
    bool questionOut() const { return asked_ > answered_; }
    // The last silence was a renderer that answers nothing; until a beat or a new document.
    bool rendererHung() const { return hung_; }

    bool operator==(const ChatWatchdog&) const = default;

private:
    // `keepGap` false: only the hourly count holds it back.
    bool allowReload(Date now, bool keepGap = true);

    int errStreak_ = 0;
    int pollStreak_ = 0;
    int rafStreak_ = 0;
    int followStreak_ = 0;
    int paintStep_ = 0;
    std::vector<Date> reloads_;  // oldest first
    std::optional<Date> lastSignal_;
    bool reloadWhenSeen_ = false;
    // A reload was granted for a silence and no beat has come since.
    bool silentReloaded_ = false;
    // Questions put to the renderer, and the newest it answered.
    std::uint64_t asked_ = 0;
    std::uint64_t answered_ = 0;
    bool hung_ = false;
};

template <>
struct EnumText<ChatWatchdog::Verdict> {
    using T = ChatWatchdog::Verdict;
    static constexpr std::array<std::pair<T, std::string_view>, 6> names{{
        {T::healthy, "healthy"},
        {T::dead, "dead"},
        {T::pollStalled, "pollStalled"},
        {T::paintStalled, "paintStalled"},
        {T::silent, "silent"},
        {T::notFollowing, "notFollowing"},
    }};
};

template <>
struct EnumText<ChatWatchdog::Action> {
    using T = ChatWatchdog::Action;
    static constexpr std::array<std::pair<T, std::string_view>, 7> names{{
        {T::none, "none"},
        {T::reload, "reload"},
        {T::followNudge, "followNudge"},
        {T::paintNudge, "paintNudge"},
        {T::rebuild, "rebuild"},
        {T::heldForTyping, "heldForTyping"},
        {T::rationed, "rationed"},
    }};
};

}  // namespace telvane
