#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Player/PipClose.h"
#include "TelvaneCore/Player/PipResume.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// Whether a player window of a broadcast should close because the broadcast
// is over: never on one odd poll, and not while the viewer watches it back.
namespace PipAutoClose {

inline constexpr int strikesBeforeClose = 2;
// A viewer further than this behind the end of what the page loaded is watching back.
inline constexpr double watchBackSlack = 30;
// How long before the assumed end a duration reading still shows that a paused player ran out.
inline constexpr double runOutWindow = 150;

enum class Cause { ended, vanished };

PipClose::Reason closeReason(Cause cause);

// What keeps a window open although its stream is over.
struct Hold {
    enum class Kind { behind, paused, sought };
    Kind kind = Kind::paused;
    double seconds = 0;  // behind: seconds behind the end

    static Hold behind(double seconds) { return {Kind::behind, seconds}; }
    static Hold paused() { return {Kind::paused, 0}; }
    static Hold sought() { return {Kind::sought, 0}; }

    // "behind=31s", "paused", "sought".
    std::string summary() const;
    bool operator==(const Hold&) const = default;
};

struct Verdict {
    enum class Kind { close, held, keep };
    Kind kind = Kind::keep;
    Cause cause = Cause::ended;  // close
    Hold hold;                   // held

    static Verdict close(Cause cause) { return {Kind::close, cause, {}}; }
    static Verdict held(Hold hold) { return {Kind::held, Cause::ended, hold}; }
    static Verdict keep() { return {}; }

    bool operator==(const Verdict&) const = default;
};

// What the viewer of one window is doing, built only from page reports.
struct Viewer {
    std::string videoId;
    std::optional<double> seconds;
    std::optional<double> duration;  // of what the page has loaded
    std::optional<Date> durationAt;
    bool paused = false;
    std::optional<Date> soughtAt;
    bool finished = false;

    explicit Viewer(std::string videoId) : videoId(std::move(videoId)) {}

    void note(double position, std::optional<double> loaded, PipResume::PositionReason reason, Date at);
    void noteFinished() { finished = true; }

    bool operator==(const Viewer&) const = default;
};

struct Applied {
    std::optional<PipClose::Reason> close;
    std::optional<std::string> log;

    bool operator==(const Applied&) const = default;
};

// The runs of non-keep verdicts of the player controller's windows, by video id.
struct Strikes {
    std::map<std::string, int> runs;
    std::map<std::string, Date> starts;
    std::map<std::string, Hold> logged;

    // True once the run reaches `strikesBeforeClose`.
    bool strike(const std::string& videoId, Date at);
    Applied apply(const Verdict& verdict, const std::string& videoId, Date at);
    // False when the logged hold of the id describes the same situation.
    bool holdIsNews(const std::string& videoId, const Hold& hold);
    void clear(const std::string& videoId);
    void clearAll();
    int run(const std::string& videoId) const;
    [[nodiscard]] std::optional<Date> since(const std::string& videoId) const;

    bool operator==(const Strikes&) const = default;
};

struct PhaseReading {
    StreamPhase phase = StreamPhase::offline;
    bool confirmed = false;

    bool operator==(const PhaseReading&) const = default;
};

// False for a local copy, no row, an upload row or a row already ended.
bool isBroadcast(const ChannelStatus* row, bool isLocal);
// The first reading of the video that is not ended, else the first ended one.
[[nodiscard]] std::optional<PhaseReading> phase(std::string_view videoId, const std::vector<ChannelStatus>& rows,
                                                Date now);
Verdict verdict(std::string_view videoId, const std::optional<std::string>& handle,
                const std::vector<ChannelStatus>& rows, bool isBroadcast, const std::optional<Viewer>& viewer,
                std::optional<Date> strikeSince, Date now);
[[nodiscard]] std::optional<Hold> watchingBack(const std::optional<Viewer>& viewer, Date endedAt,
                                               bool endIsFirstStrike);
std::string normalizedHandle(std::string_view handle);
std::string logLine(const Verdict& verdict, std::string_view videoId, int run);

}  // namespace PipAutoClose

template <>
struct EnumText<PipAutoClose::Cause> {
    static constexpr std::array<std::pair<PipAutoClose::Cause, std::string_view>, 2> names{{
        {PipAutoClose::Cause::ended, "ended"},
        {PipAutoClose::Cause::vanished, "vanished"},
    }};
};

}  // namespace telvane
