/*
 * Decides whether a broadcast's window closes. phase scans the channel rows for the video's
 * snapshots. verdict keeps the window unless the video reads ended, or has vanished from a channel
 * still listed, and then asks watchingBack whether the viewer, as tracked by Viewer::note, holds
 * the window open. Strikes counts consecutive non-keep verdicts per video: a close verdict yields
 * a close reason only once the run reaches strikesBeforeClose, and holds are logged only when they
 * change.
 */
#include "TelvaneCore/Player/PipAutoClose.h"

#include <cmath>

#include <fmt/format.h>

#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Site/ChannelKey.h"

namespace telvane::PipAutoClose {

namespace {

// A row's streams list is scanned when it has one. Otherwise its lone snapshot is copied into the
// caller's buffer, which must outlive the returned reference.
const std::vector<LiveSnapshot>& candidates(const ChannelStatus& row, std::vector<LiveSnapshot>& single) {
    if (!row.streams.empty()) return row.streams;
    single = {row.snapshot};
    return single;
}

// Calls visit(row, snapshot) for every snapshot of the video, in scan order,
// until it returns true.
template <class Visit>
void scanMatches(std::string_view videoId, const std::vector<ChannelStatus>& rows, Visit&& visit) {
    // Declared outside the loops so the reference candidates returns into it stays valid.
    std::vector<LiveSnapshot> single;
    for (const auto& row : rows) {
        for (const auto& snapshot : candidates(row, single)) {
            if (snapshot.videoId && *snapshot.videoId == videoId && visit(row, snapshot)) return;
        }
    }
}

std::optional<Date> recordedEnd(std::string_view videoId, const std::vector<ChannelStatus>& rows, Date now) {
    std::optional<Date> end;
    scanMatches(videoId, rows, [&](const ChannelStatus&, const LiveSnapshot& snapshot) {
        // Only an end at or before now counts; a later actualEnd is passed over and the scan goes
        // on.
        if (snapshot.actualEnd && *snapshot.actualEnd <= now) end = snapshot.actualEnd;
        return end.has_value();
    });
    return end;
}

bool channelStillListed(const std::string& key, const std::vector<ChannelStatus>& rows) {
    for (const auto& row : rows) {
        std::string_view handle = row.channel.handle;
        // A leading '@' is stripped before normalizing, and the result is then compared with the
        // key.
        if (handle.starts_with('@')) handle.remove_prefix(1);
        if (normalizedHandle(handle) == key) return true;
    }
    return false;
}

}  // namespace

PipClose::Reason closeReason(Cause cause) {
    return cause == Cause::ended ? PipClose::Reason::autoCloseEnded : PipClose::Reason::autoCloseVanished;
}

std::string Hold::summary() const {
    switch (kind) {
        // Rounded to whole seconds, so 31.4 gives "behind=31s".
        case Kind::behind: return fmt::format("behind={:.0f}s", std::round(seconds));
        case Kind::paused: return "paused";
        case Kind::sought: return "sought";
    }
    return {};
}

void Viewer::note(double position, std::optional<double> loaded, PipResume::PositionReason reason, Date at) {
    using R = PipResume::PositionReason;
    seconds = position;
    // A loaded duration is stamped with its time so watchingBack can tell whether it was read
    // after the end.
    if (loaded) {
        duration = loaded;
        durationAt = at;
    }
    switch (reason) {
        // A tick means playback runs again, clearing paused and finished. A seek stamps soughtAt.
        // Rate, hide and unload change only the position.
        case R::tick:
            paused = false;
            finished = false;
            break;
        case R::pause: paused = true; break;
        case R::seeked:
            soughtAt = at;
            finished = false;
            break;
        case R::rate:
        case R::hide:
        case R::unload: break;
    }
}

bool Strikes::strike(const std::string& videoId, Date at) {
    // The run is incremented before the comparison: with 2 strikes needed, the first strike
    // returns false and the second true. The start is kept from the first strike only.
    const int next = ++runs[videoId];
    starts.try_emplace(videoId, at);
    return next >= strikesBeforeClose;
}

Applied Strikes::apply(const Verdict& verdict, const std::string& videoId, Date at) {
    if (verdict.kind == Verdict::Kind::keep) {
        // A keep verdict ends the run and forgets the logged hold.
        clear(videoId);
        return {};
    }
    const bool due = strike(videoId, at);
    if (verdict.kind == Verdict::Kind::close) {
        if (due) return {closeReason(verdict.cause), std::nullopt};
        // A close verdict short of the strike count is only logged, with the run number.
        return {std::nullopt, logLine(verdict, videoId, run(videoId))};
    }
    // Held verdicts still count strikes but never close; they are logged only as news.
    if (!holdIsNews(videoId, verdict.hold)) return {};
    return {std::nullopt, logLine(verdict, videoId, run(videoId))};
}

bool Strikes::holdIsNews(const std::string& videoId, const Hold& hold) {
    const auto it = logged.find(videoId);
    if (it != logged.end() && it->second.kind == hold.kind) {
        // The same kind is old news, except a behind hold whose seconds moved by more than 60,
        // such as 31 then 95.
        if (hold.kind != Hold::Kind::behind || std::fabs(it->second.seconds - hold.seconds) <= 60) return false;
    }
    logged.insert_or_assign(videoId, hold);
    return true;
}

void Strikes::clear(const std::string& videoId) {
    runs.erase(videoId);
    starts.erase(videoId);
    logged.erase(videoId);
}

// Replaces all three maps with empty ones.
void Strikes::clearAll() { *this = Strikes{}; }

int Strikes::run(const std::string& videoId) const {
    const auto it = runs.find(videoId);
    return it == runs.end() ? 0 : it->second;
}

std::optional<Date> Strikes::since(const std::string& videoId) const {
    const auto it = starts.find(videoId);
    if (it == starts.end()) return std::nullopt;
    return it->second;
}

bool isBroadcast(const ChannelStatus* row, bool isLocal) {
    if (isLocal || row == nullptr) return false;
    // A broadcast has no publish date on its snapshot and a phase other than ended.
    return !row->snapshot.publishedAt && row->phase != StreamPhase::ended;
}

std::optional<PhaseReading> phase(std::string_view videoId, const std::vector<ChannelStatus>& rows, Date now) {
    if (videoId.empty() || rows.empty()) return std::nullopt;
    std::optional<PhaseReading> firstEnded;
    std::optional<PhaseReading> decided;
    scanMatches(videoId, rows, [&](const ChannelStatus& row, const LiveSnapshot& snapshot) {
        const StreamPhase p = classify(snapshot, now);
        // The first reading that is not ended stops the scan; ended readings only fill firstEnded.
        if (p != StreamPhase::ended) {
            decided = PhaseReading{p, row.confirmed};
            return true;
        }
        if (!firstEnded) firstEnded = PhaseReading{p, row.confirmed};
        return false;
    });
    return decided ? decided : firstEnded;
}

Verdict verdict(std::string_view videoId, const std::optional<std::string>& handle,
                const std::vector<ChannelStatus>& rows, bool isBroadcast, const std::optional<Viewer>& viewer,
                std::optional<Date> strikeSince, Date now) {
    if (videoId.empty()) return Verdict::keep();

    Cause cause = Cause::ended;
    // A reading that is not ended keeps the window. With no reading at all, the window closes as
    // vanished only for a broadcast whose normalized handle is still among the rows.
    if (const auto reading = phase(videoId, rows, now)) {
        if (reading->phase != StreamPhase::ended) return Verdict::keep();
    } else {
        if (!isBroadcast || !handle || rows.empty()) return Verdict::keep();
        const std::string key = normalizedHandle(*handle);
        if (key.empty() || !channelStillListed(key, rows)) return Verdict::keep();
        cause = Cause::vanished;
    }

    // A viewer of another video is not counted.
    const std::optional<Viewer> counted = viewer && viewer->videoId == videoId ? viewer : std::nullopt;
    const std::optional<Date> end = recordedEnd(videoId, rows, now);
    // The end is taken as the recorded end, else the strike run's start, else now.
    const Date endedAt = end.value_or(strikeSince.value_or(now));
    const bool endIsFirstStrike = cause == Cause::vanished && !end;

    // Any hold turns the close into a held verdict.
    if (const auto hold = watchingBack(counted, endedAt, endIsFirstStrike)) return Verdict::held(*hold);
    return Verdict::close(cause);
}

std::optional<Hold> watchingBack(const std::optional<Viewer>& viewer, Date endedAt, bool endIsFirstStrike) {
    // A finished viewer never holds the window.
    if (!viewer || viewer->finished) return std::nullopt;
    if (viewer->seconds && viewer->duration && *viewer->duration > 0) {
        // With a duration of 600 and a position of 560, the lag is 40; above the slack of 30 this
        // gives behind(40), if the duration was read after the end.
        const double lag = *viewer->duration - *viewer->seconds;
        if (viewer->durationAt && *viewer->durationAt > endedAt) {
            if (lag > watchBackSlack) return Hold::behind(lag);
            return std::nullopt;
        }
        // The player stopped because the stream ran out, not because the viewer paused.
        if (endIsFirstStrike && viewer->paused && lag <= watchBackSlack && viewer->durationAt &&
            endedAt - *viewer->durationAt <= runOutWindow) {
            return std::nullopt;
        }
    }
    // With no usable lag, a pause holds, as does a seek made after the end.
    if (viewer->paused) return Hold::paused();
    if (viewer->soughtAt && *viewer->soughtAt > endedAt) return Hold::sought();
    return std::nullopt;
}

std::string normalizedHandle(std::string_view handle) { return ChannelKey::normalize(handle); }

std::string logLine(const Verdict& verdict, std::string_view videoId, int run) {
    // For example "auto-close strike 1/2: abc ended".
    const std::string strike = fmt::format("strike {}/{}", run, strikesBeforeClose);
    switch (verdict.kind) {
        case Verdict::Kind::close: return fmt::format("auto-close {}: {} {}", strike, videoId, textOf(verdict.cause));
        case Verdict::Kind::held:
            return fmt::format("auto-close held: {} viewer watching back ({}), {}", videoId, verdict.hold.summary(),
                               strike);
        case Verdict::Kind::keep: return fmt::format("auto-close: {} kept", videoId);
    }
    return {};
}

}  // namespace telvane::PipAutoClose
