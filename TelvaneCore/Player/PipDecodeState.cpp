/*
 * Holds one window's decode state across a load: builds the ceiling inputs from the window and
 * machine signals, turns quality choices into page calls while remembering the last level pushed,
 * and carries the restore bookkeeping of a drop while hidden. loadBegan resets the per-load flags
 * and governor, takeReports feeds in page reports, and qualityAtReady picks the level and rate
 * sent once the page is ready.
 */
#include "TelvaneCore/Player/PipDecodeState.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "TelvaneCore/Player/PipPlayback.h"
#include "TelvaneCore/Player/PipStatsFormat.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

namespace {

// The span as the log writes it: whole pixels, 0 for what is no number.
long long wholeSpan(double span) { return std::isfinite(span) ? static_cast<long long>(span) : 0; }

// Missing text is logged as "none".
std::string orNone(const std::optional<std::string>& text) { return text.value_or("none"); }

}  // namespace

double PipDecodeState::pixelSpan(double width, double height, double scale) {
    // A non-finite scale or one below 1 counts as 1: 640 by 360 at scale 2 gives 1280, at a NaN
    // scale 640.
    const double factor = std::isfinite(scale) ? std::max(scale, 1.0) : 1.0;
    return factor * std::max(width, height);
}

std::string PipDecodeState::rateText(std::optional<double> rate) {
    if (!rate) return "null";
    // "null" marks a missing or unwritable rate; qualityAtReady compares against it.
    return PipScriptText::number(PipPlayback::clampRate(*rate)).value_or("null");
}

PipDecode::Inputs PipDecodeState::inputs(const Window& window, const DecodeSignals& machine) const {
    PipDecode::Inputs in;
    in.windowPixelSpan = window.pixelSpan;
    in.openWindows = openWindows;
    // A set provider replaces the machine's own reading.
    in.thermal = thermalProvider ? thermalProvider() : machine.thermalState();
    in.lowPower = lowPowerProvider ? lowPowerProvider() : machine.lowPower();
    in.onBattery = onBatteryProvider ? onBatteryProvider() : machine.onBattery();
    in.dropped = lastDropped;
    in.recoveryCeiling = window.recoveryCeiling;
    in.userPick = userPick;
    in.remembered = window.quality;
    in.pickIsFresh = pickIsFresh;
    in.audioOnly = window.audioOnly;
    return in;
}

std::optional<PipPageCall> PipDecodeState::push(std::string level, PipDecode::Reason reason, bool hold,
                                                const Window& window) {
    if (window.recoveryCeiling) {
        // A recovery ceiling caps the level and becomes the reason when it lowered it.
        std::string capped = PipPlayback::lowered(level, *window.recoveryCeiling);
        if (capped != level) {
            level = std::move(capped);
            reason = PipDecode::Reason::recovery;
        }
    }
    // A repeat of the last pushed level, or text that is no quality token, sends nothing and
    // leaves the note as it was.
    if (applied == level || !PipPlayback::isQualityToken(level)) return std::nullopt;
    TelLog::player().notice("quality push {} -> {} ({}, span {})", orNone(applied), level, textOf(reason),
                            wholeSpan(window.pixelSpan));
    applied = level;
    note = PipDecodeNote{level, reason, forcedH264, true};
    return PipPageCall::setPlayback(std::nullopt, level, hold);
}

std::string PipDecodeState::qualityForWindow(const Window& window) const {
    std::string level;
    // Audio-only or dropped while hidden gives the audio-only level; otherwise the resize rule
    // applies once a level has been pushed, the open rule before that.
    if (window.audioOnly || buriedDropped) {
        level = std::string(PipPlayback::audioOnlyQuality);
    } else if (applied) {
        level = PipPlayback::qualityAfterResize(userPick, window.quality, window.pixelSpan);
    } else {
        level = PipPlayback::qualityAtOpen(window.quality, window.qualityChosen, window.pixelSpan);
    }
    if (window.recoveryCeiling) level = PipPlayback::lowered(level, *window.recoveryCeiling);
    return level;
}

std::optional<std::string> PipDecodeState::settle(const Window& window) {
    // Once per load: loadBegan re-arms it, and an audio-only window still uses up its turn.
    if (settled) return std::nullopt;
    settled = true;
    if (window.audioOnly) return std::nullopt;
    return PipPlayback::qualityAtOpen(window.quality, window.qualityChosen, window.pixelSpan);
}

bool PipDecodeState::adoptUserPick(const std::string& level, bool audioOnly) {
    if (audioOnly) return false;
    userPick = level;
    // Counted as already pushed, so a push of the same level is skipped, and a fresh pick replaces
    // the window cap in the ceiling.
    applied = level;
    pickIsFresh = true;
    return true;
}

PipDecodeState::AtReady PipDecodeState::qualityAtReady(bool fresh, const Window& window) {
    if (fresh) {
        // A fresh ready starts with no pushed level and a new governor.
        applied.reset();
        freshGovernor();
    }
    const std::string rate = rateText(window.playbackRate);
    const std::string target = qualityForWindow(window);
    std::optional<std::string> taken;
    if (restorePending) {
        restorePending = false;
        taken = std::exchange(qualityBeforeDrop, std::nullopt);
        // The pre-drop level, lowered to the target, is used once and then forgotten; a result
        // that is no token falls back to the target.
        if (taken) taken = PipPlayback::lowered(*taken, target);
    }
    const bool restoring = taken.has_value();
    const std::string chosen = restoring && PipPlayback::isQualityToken(*taken) ? *taken : target;
    // Logged before the assignment so the previous level shows.
    TelLog::player().notice("quality at ready {} -> {} (span {}, remembered {}, chosen {})", orNone(applied), chosen,
                            wholeSpan(window.pixelSpan), orNone(window.quality), window.qualityChosen.value_or(false));
    applied = chosen;
    const bool isToken = PipPlayback::isQualityToken(chosen);
    AtReady out;
    // A call goes out when there is a rate or a level to set; the level is held while restoring.
    if (rate != "null" || isToken) {
        const std::optional<double> clamped =
            window.playbackRate ? std::optional(PipPlayback::clampRate(*window.playbackRate)) : std::nullopt;
        out.call = PipPageCall::setPlayback(clamped, isToken ? std::optional<std::string_view>(chosen) : std::nullopt,
                                            restoring);
    }
    // Returned so the held restore can later give way to the window's own target.
    if (restoring && PipPlayback::isQualityToken(target)) out.relaxTo = target;
    return out;
}

void PipDecodeState::loadBegan(Date now, std::optional<bool> qualityChosen) {
    loadedAt = now;
    settled = false;
    // A missing qualityChosen counts as not fresh.
    pickIsFresh = qualityChosen.value_or(false);
    freshGovernor();
    buriedLowPower = false;
    buriedDropped = false;
}

void PipDecodeState::takeReports(PipReportState& reports) {
    playing = reports.playing;
    softwareRefused = reports.softwareRefused;
    // A report is moved out so it counts once; with none new, the one not yet taken stays.
    if (reports.lastDropped) lastDropped = std::exchange(reports.lastDropped, std::nullopt);
}

std::optional<std::string> PipDecodeState::decodeLine(const PipReportHandlers::KnownHardwareDecode& hardware) const {
    const auto marks = [](const std::optional<YouTubeURL::CodecReport>& report) {
        return report ? std::optional(PipStatsFormat::CodecMarks{report->av1, report->vp9}) : std::nullopt;
    };
    return PipStatsFormat::decodeNote(marks(hardware), forcedH264, rejectsWaived, marks(softwareRefused));
}

void PipDecodeState::freshGovernor() {
    governor = PipDecode::Governor{};
    // The old report would otherwise step the new governor's rung.
    lastDropped.reset();
}

}  // namespace telvane
