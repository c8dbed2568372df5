/*
 * Translates each report from the page into a list of effects for the window to carry out,
 * updating the shared report state on the way. handle tests the payload against each report kind
 * in turn and dispatches to a small handler. The handlers read the read-only facts, change
 * PipReportState (volume, playback rate, the watch-back viewer, the volumes asked) and return
 * effect steps as a list. askVolume, resumeSecondsToHold and acceptResume are the window's side of
 * the same state: what it asked the page for, and how often resume positions are persisted.
 * PipReportEffect::text renders an effect as text.
 */
#include "TelvaneCore/Player/PipReportHandlers.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include <fmt/format.h>

#include "TelvaneCore/Player/PipPlayback.h"
#include "TelvaneCore/Player/PipPrefs.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

namespace {

using Kind = PipReportEffect::Kind;
using Effects = std::vector<PipReportEffect>;
using R = PipPageReport;

// Overload set for std::visit: it inherits each lambda's call operator, so one object handles
// every alternative.
template <class... F>
struct Visits : F... {
    using F::operator()...;
};

std::string valueText(const PipReportEffect::Value& value) {
    // Each alternative of the value variant needs a case here, or the visit fails to compile.
    return std::visit(
        Visits{
            [](std::monostate) { return std::string(); },
            [](bool flag) { return std::string(flag ? "true" : "false"); },
            [](const std::string& s) { return s; },
            [](PipOpenTrace::Stage stage) { return std::string(textOf(stage)); },
            [](PipOpenTrace::RevealRoute route) { return std::string(textOf(route)); },
            [](const PipStats&) { return std::string("stats"); },
            [](const YouTubeURL::MediaErrorReport& e) { return fmt::format("{}: {}", e.code, e.message); },
            [](PipLike like) { return std::string(textOf(like)); },
            [](const PipLiveEdge::Reading& reading) { return PipLiveEdge::summary(reading); },
            [](const YouTubeURL::PositionReport& p) {
                return fmt::format("{} {} {}", p.seconds, p.videoId, textOf(p.reason));
            },
            [](const YouTubeURL::SeekRefusedReport& r) { return fmt::format("{} of {}", r.target, r.duration); },
            [](PlaybackFailure failure) { return std::string(textOf(failure)); },
            [](const PipInPageHop::Report& hop) {
                return std::visit(Visits{[](const PipInPageHop::Arrived& a) {
                                             return fmt::format("arrived {} {}ms", a.videoId, a.milliseconds);
                                         },
                                         [](const PipInPageHop::Refused& r) { return "refused " + r.reason; }},
                                  hop);
            },
        },
        value);
}

// An effect with no value holds monostate, which text() prints as the bare kind.
PipReportEffect step(Kind kind, PipReportEffect::Value value = {}) { return {kind, std::move(value)}; }

std::string_view yesNo(bool value) { return value ? "true" : "false"; }

PipAutoClose::Viewer viewerFor(const PipReportState& state, const std::string& videoId) {
    // Continues the existing viewer only for the same video; any other id starts a fresh one,
    // replacing the old record.
    if (state.watchBack && state.watchBack->videoId == videoId) return *state.watchBack;
    return PipAutoClose::Viewer(videoId);
}

Effects menuReport(const R::Menu& menu) {
    // The opening time is stamped only on open; a close leaves the last stamp in place.
    if (menu.open) return {step(Kind::setYieldsScroll, true), step(Kind::stampMenuOpened)};
    return {step(Kind::setYieldsScroll, false)};
}

Effects hardwareReport(const YouTubeURL::CodecReport& report, const PipReportFacts& facts,
                       PipReportHandlers::KnownHardwareDecode& known) {
    // The platform's own hardware report seeds the first merge, and later reports only add codecs.
    // For example, known av1 with a report of vp9 gives both.
    const YouTubeURL::CodecReport base = known.value_or(facts.platformHardware);
    // A codec once seen decoding in hardware stays so for the window.
    const YouTubeURL::CodecReport merged{base.av1 || report.av1, base.vp9 || report.vp9};
    // Logs only when the merged set differs, so repeated reports stay quiet.
    if (!known || *known != merged) {
        TelLog::player().notice("decode: the page reports hardware av1={} vp9={}", yesNo(merged.av1),
                                yesNo(merged.vp9));
    }
    known = merged;
    return {step(Kind::refreshDecodeNote)};
}

Effects softwareReport(const YouTubeURL::CodecReport& report, PipReportState& state) {
    // Each software report replaces the previous one rather than adding to it.
    state.softwareRefused = report;
    TelLog::player().notice("decode: the page refused av1={} vp9={} as software in this window", yesNo(report.av1),
                            yesNo(report.vp9));
    return {step(Kind::refreshDecodeNote)};
}

Effects volumeChanged(PipReportState& state, Effects effects) {
    state.scroll.carry = 0;
    effects.push_back(step(Kind::refreshVolumeOsd));
    effects.push_back(step(Kind::schedulePrefsSave));
    return effects;
}

// Whether `level` confirms one the window asked for before its latest: the
// page confirms them in order, and while a fast scroll has asked past one,
// its confirmation would put the level back. What is confirmed is let go.
bool confirmsPassedLevel(PipReportState& state, int level) {
    auto& asked = state.volumesAsked;
    const auto it = std::ranges::find(asked, level);
    if (it == asked.end()) return false;
    // Example: with [40, 45, 50] asked and a confirmation of 45, 40 and 45 are dropped and 50
    // remains. The 45 counts as passed, so it is ignored. A later confirmation of 50 empties the
    // list and is applied.
    const bool passed = std::next(it) != asked.end();
    asked.erase(asked.begin(), std::next(it));
    return passed;
}

Effects audioReport(const YouTubeURL::AudioReport& audio, PipReportState& state, const PipReportFacts& facts) {
    // Someone else is moving the volume: the page's echo of it is not the user's.
    if (facts.closing || facts.sleepFading || facts.sleepRestorePending || facts.ramping) return {};
    // A report may carry no level; then only the muted flag can move the volume.
    const std::optional<int> level =
        audio.level ? std::optional(PipVolume::clamp(static_cast<int>(*audio.level))) : std::nullopt;
    if (!audio.ours) {
        // A change made on the page outdates every level the window asked for, so pending
        // confirmations are dropped.
        state.volumesAsked.clear();
        if (audio.muted) {
            // A page mute is stored as volume 0. An unmuted report with no level still refreshes
            // the display and schedules a save.
            state.volume = 0;
        } else if (level) {
            state.volume = *level;
        }
        return volumeChanged(state, {});
    }
    // A muted report skips this check and leaves the asked list as it is.
    if (!audio.muted && level && confirmsPassedLevel(state, *level)) return {};
    Effects effects;
    // The window's own zero reaches the page as a level, not as a mute: silent all the same.
    if (facts.hasMuteBadge) effects.push_back(step(Kind::showMuteBadge, audio.muted || audio.level == 0));
    if (audio.muted) return effects;
    if (level) {
        // A confirmation within 1 of the current volume, such as 49 for 50, is taken as an echo
        // and changes nothing but the badge.
        if (std::abs(*level - state.volume) < 2) return effects;
        state.volume = *level;
    }
    return volumeChanged(state, std::move(effects));
}

Effects readyReport(const PipReportFacts& facts) {
    Effects effects{
        step(Kind::markStage, PipOpenTrace::Stage::ready),
        step(Kind::clearFailure),
        step(Kind::setPageReady),
        step(Kind::pageReady),
        step(Kind::setSpinnerHidden, facts.showsBuffering),
        step(Kind::qualityAtReady),
        step(Kind::setVideoHidden, facts.audioOnly),
        step(Kind::primeResume),
        step(Kind::observeOcclusion),
        step(Kind::updateStatsWatch),
    };
    // Local files get no like lookup or sampler watch; every other step runs for both kinds of
    // video.
    if (!facts.isLocal) {
        effects.push_back(step(Kind::readLike));
        effects.push_back(step(Kind::watchSampler, true));
    }
    return effects;
}

Effects playbackReport(const YouTubeURL::PlaybackReport& report, PipReportState& state, const PipReportFacts& facts) {
    if (report.ours) return {};  // the page confirms what was asked
    Effects effects;
    if (report.rate) {
        // What the page says goes no further than what a player plays.
        state.playbackRate = PipPlayback::clampRate(*report.rate);
        effects.push_back(step(Kind::schedulePrefsSave));
    }
    if (report.quality) {
        // The playing level is recorded even when it is off the ladder; only adoption as a pick
        // needs a ladder level.
        state.playing = report.quality;
        // The age of the menu stamp must lie within 0 and menuPickWindowSeconds. A stamp ahead of
        // now, as after the clock moves back, does not count.
        const bool pickedInMenu = facts.menuOpenedAt && facts.now - *facts.menuOpenedAt >= 0 &&
                                  facts.now - *facts.menuOpenedAt <= PipReportHandlers::menuPickWindowSeconds;
        // A word off the ladder is no pick a player can apply again.
        if (pickedInMenu && PipPlayback::rank(*report.quality)) {
            effects.push_back(step(Kind::adoptUserPick, *report.quality));
            effects.push_back(step(Kind::schedulePrefsSave));
        } else {
            TelLog::player().notice("quality stepped to {} under ceiling {}", *report.quality,
                                    facts.appliedQuality.value_or("none"));
        }
    }
    return effects;
}

Effects playedReport(bool played, PipReportState& state, const PipReportFacts& facts) {
    // Logs only transitions; the state itself is updated on every report.
    if (state.hasPlayed != played) {
        TelLog::player().notice("go-live: page reports played={} for {}", yesNo(played), state.videoId);
    }
    state.hasPlayed = played;
    if (!played) {
        // Before the reveal, a report of not playing cancels any pending settle; after the reveal
        // it does nothing.
        if (facts.revealed) return {};
        return {step(Kind::cancelSettle)};
    }
    Effects effects{step(Kind::noteDataFlowing)};
    if (!facts.isLocal) effects.push_back(step(Kind::startShortsPreload));
    effects.push_back(step(Kind::settleQualityPush));
    effects.push_back(step(Kind::reassertResumeIfStartedOver));
    effects.push_back(step(Kind::armResume));
    // Only an unrevealed window reveals here. Local files reveal on their first frame; others
    // schedule a settle, and a later Settled report reveals them.
    if (!facts.revealed) {
        effects.push_back(step(Kind::markStage, PipOpenTrace::Stage::frame));
        effects.push_back(facts.isLocal ? step(Kind::revealWithRamp, PipOpenTrace::RevealRoute::fileFirstFrame)
                                        : step(Kind::scheduleSettle));
    }
    return effects;
}

Effects positionReport(const YouTubeURL::PositionReport& report, PipReportState& state, const PipReportFacts& facts) {
    if (report.videoId != state.videoId) return {};  // another video's: taken, nothing else
    auto viewer = viewerFor(state, report.videoId);
    // The viewer is noted before the resumable check, so the watch-back record stays current even
    // where resume is not offered.
    viewer.note(report.seconds, report.duration, report.reason, facts.now);
    state.watchBack = std::move(viewer);
    if (!facts.resumable) return {};
    return {step(Kind::offerResume, report)};
}

Effects doneReport(const std::string& videoId, PipReportState& state) {
    if (videoId == state.videoId) {
        auto viewer = viewerFor(state, videoId);
        viewer.noteFinished();
        state.watchBack = std::move(viewer);
        // The page's repeats of one playback's end are recorded once.
        if (std::exchange(state.endTold, true)) return {};
    }
    return {step(Kind::videoDone, videoId)};
}

// Diagnostic reports only log, and each returns no effects.
Effects diagnostic(const PipPageReport& report, const PipReportState& state) {
    const auto& log = TelLog::player();
    if (const auto* restart = report.as<R::Restart>()) {
        log.notice("double start recovered at {:f}s for {}", restart->seconds, state.videoId);
    } else if (const auto* change = report.as<YouTubeURL::SwitchReport>()) {
        log.notice("quality switch {} -> {} (floor {}) codec {} -> {}", change->from, change->to, change->floor,
                   change->before, change->after);
    } else if (const auto* finish = report.as<YouTubeURL::NavFinishReport>()) {
        log.notice("open: yt-navigate-finish readyState={} playerInBody={} for {}", finish->readyState,
                   yesNo(finish->playerInBody), state.videoId);
    } else if (report.as<R::Adopted>() != nullptr) {
        log.notice("open: adopted {}", state.videoId);
    } else if (const auto* ranged = report.as<YouTubeURL::RangedReport>()) {
        log.notice("quality ranged on page {} for {}", ranged->ceiling, ranged->videoId);
    }
    return {};
}

}  // namespace

std::string PipReportEffect::text() const {
    const std::string value = valueText(this->value);
    // A monostate value prints as the bare kind, such as clearFailure; others print as
    // kind(value), such as showMuteBadge(true).
    if (std::holds_alternative<std::monostate>(this->value)) return std::string(textOf(kind));
    return fmt::format("{}({})", textOf(kind), value);
}

namespace PipReportHandlers {

std::vector<PipReportEffect> handle(const PipPageReport& report, PipReportState& state, const PipReportFacts& facts,
                                    KnownHardwareDecode& known) {
    const auto& p = report.payload;
    // In-page hop reports are matched on the raw payload and rewrapped into the hop report variant
    // that valueText prints.
    if (const auto* a = std::get_if<PipInPageHop::Arrived>(&p))
        return {step(Kind::hopArrived, PipInPageHop::Report{*a})};
    if (const auto* r = std::get_if<PipInPageHop::Refused>(&p))
        return {step(Kind::hopArrived, PipInPageHop::Report{*r})};
    if (report.as<R::Stale>() != nullptr) return {};
    if (const auto* menu = report.as<R::Menu>()) return menuReport(*menu);
    if (const auto* stats = report.as<PipStats>()) return {step(Kind::feedStats, *stats)};
    if (const auto* dropped = report.as<YouTubeURL::DroppedReport>()) {
        // The latest dropped-frame ratio and count are kept for the quality cap that the returned
        // effect schedules.
        state.lastDropped = PipDecode::DroppedWindow{dropped->ratio, dropped->frames};
        return {step(Kind::scheduleQualityCap)};
    }
    if (const auto* hardware = report.as<R::Hardware>()) return hardwareReport(hardware->codecs, facts, known);
    if (const auto* software = report.as<R::Software>()) return softwareReport(software->codecs, state);
    if (const auto* error = report.as<YouTubeURL::MediaErrorReport>())
        return {step(Kind::recoverFromMediaError, *error)};
    if (report.as<R::StableVolumeOff>() != nullptr) {
        TelLog::player().notice("stable volume: unticked on {}", state.videoId);
        return {};
    }
    if (const auto* audio = report.as<YouTubeURL::AudioReport>()) return audioReport(*audio, state, facts);
    if (report.as<R::Ready>() != nullptr) return readyReport(facts);
    if (const auto* like = report.as<PipLike>()) return {step(Kind::receiveLike, *like)};
    if (const auto* playback = report.as<YouTubeURL::PlaybackReport>()) return playbackReport(*playback, state, facts);
    if (const auto* played = report.as<R::Played>()) return playedReport(played->value, state, facts);
    if (report.as<R::Settled>() != nullptr) return {step(Kind::revealWithRamp, PipOpenTrace::RevealRoute::settled)};
    if (const auto* waiting = report.as<R::Waiting>()) {
        // Logs only when the waiting-room flag changes.
        if (state.waitingRoom != waiting->value) {
            TelLog::player().notice("go-live: page reports slate={} for {}", yesNo(waiting->value), state.videoId);
        }
        state.waitingRoom = waiting->value;
        return {};
    }
    if (const auto* buffering = report.as<R::Buffering>()) {
        // The same flag both swaps the buffering display and feeds the stall tracking.
        state.stalled = buffering->value;
        return {step(Kind::bufferingSwap, buffering->value), step(Kind::noteStall, buffering->value)};
    }
    if (const auto* behind = report.as<R::LiveBehind>()) {
        return {step(Kind::noteLiveEdge, PipLiveEdge::Reading{PipLiveEdge::Seconds{behind->seconds}})};
    }
    if (const auto* edge = report.as<R::LiveEdge>()) {
        return {step(Kind::noteLiveEdge, PipLiveEdge::Reading{PipLiveEdge::AtEdge{edge->atEdge}})};
    }
    if (const auto* position = report.as<YouTubeURL::PositionReport>()) return positionReport(*position, state, facts);
    if (const auto* refused = report.as<YouTubeURL::SeekRefusedReport>())
        return {step(Kind::resumeSeekRefused, *refused)};
    if (const auto* done = report.as<R::Done>()) return doneReport(done->videoId, state);
    if (const auto* failure = report.as<PlaybackFailure>()) return {step(Kind::showFailure, *failure)};
    // Any kind not matched above is logged if diagnostic knows it, and otherwise ignored.
    return diagnostic(report, state);
}

void askVolume(PipReportState& state, int level) {
    // A page that never confirms does not make the list grow.
    constexpr std::size_t kept = 16;
    auto& asked = state.volumesAsked;
    // At 16 entries the oldest is dropped first, so asking a 17th level removes the 1st.
    if (asked.size() >= kept) asked.erase(asked.begin());
    asked.push_back(level);
}

double resumeSecondsToHold(const PipReportState& state, const std::string& videoId, double seconds) {
    // Not past the end of what the page has loaded, when it said how long that is.
    const bool known = state.watchBack && state.watchBack->videoId == videoId;
    // Only a duration for the same video bounds the position; for another video the cap is a week.
    return PipPrefs::clampedResumeSeconds(seconds, known ? state.watchBack->duration : std::nullopt);
}

bool acceptResume(PipReportState& state, const std::string& videoId, double seconds, Date now) {
    // The position is held in state on every call, even when persisting has to wait.
    state.resumeVideoId = videoId;
    state.resumeSeconds = resumeSecondsToHold(state, videoId, seconds);
    const auto& last = state.lastResumePersist;
    // Persisting is rate-limited: within resumePersistSeconds of the last persist it waits. A last
    // stamp later than now, as after the clock moves back, lets it persist and restamp.
    if (last && now - *last < resumePersistSeconds && *last <= now) return false;  // waits for the next save
    state.lastResumePersist = now;
    return true;
}

}  // namespace PipReportHandlers

}  // namespace telvane
