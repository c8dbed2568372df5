#pragma once

// What each report of the player page does to its window. The handlers change
// the session's own fields in place and hand back, in order, the steps that
// belong to other parts of the window (the open sequence, the bridge, the
// decode governor, the resume, the overlays), for the window to carry out.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "TelvaneCore/Player/PipAutoClose.h"
#include "TelvaneCore/Player/PipDecode.h"
#include "TelvaneCore/Player/PipLiveEdge.h"
#include "TelvaneCore/Player/PipOpenTrace.h"
#include "TelvaneCore/Player/PipPageReport.h"
#include "TelvaneCore/Player/PipVolume.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// The fields of a session the reports write.
struct PipReportState {
    std::string videoId;
    bool hasPlayed = false;
    bool waitingRoom = false;  // the page shows the stream's waiting slate
    int volume = 80;
    // The levels the window asked the page for that it has not confirmed yet, oldest first.
    std::vector<int> volumesAsked;
    VolumeScroll scroll;
    std::optional<double> playbackRate;
    std::optional<std::string> resumeVideoId;
    std::optional<double> resumeSeconds;
    std::optional<Date> lastResumePersist;
    std::optional<PipAutoClose::Viewer> watchBack;
    // Of the decode state.
    std::optional<YouTubeURL::CodecReport> softwareRefused;
    std::optional<PipDecode::DroppedWindow> lastDropped;
    std::optional<std::string> playing;  // the quality the page plays
    // Of the player state: the page's last buffering report.
    bool stalled = false;
    // This playback's end was told: a page repeating it is not (a load, a switch or a hop starts anew).
    bool endTold = false;

    bool operator==(const PipReportState&) const = default;
};

// What the handlers read of the window at the moment a report arrives.
struct PipReportFacts {
    Date now;
    bool closing = false;              // fading out to close
    bool sleepFading = false;          // the sleep timer fades the volume out
    bool sleepRestorePending = false;  // a volume restore after a sleep fade is pending
    bool ramping = false;              // the open sequence ramps the volume up
    bool revealed = false;
    bool isLocal = false;    // plays a saved copy
    bool resumable = false;  // an upload row or a saved copy
    bool showsBuffering = true;
    bool audioOnly = false;
    bool hasMuteBadge = false;
    std::optional<Date> menuOpenedAt;         // the page's own menu last opened
    std::optional<std::string> appliedQuality;  // the decode state's ceiling
    // Whether AV1 and VP9 decode in hardware, as the platform answers.
    YouTubeURL::CodecReport platformHardware;
};

// One step for the window to carry out.
struct PipReportEffect {
    enum class Kind {
        hopArrived,          // hop report: the in-page switch's arrival or refusal
        setYieldsScroll,     // flag: scroll-wheel events go to the page
        stampMenuOpened,     // the web view's menu time = now
        feedStats,           // stats: through the smoother to the plugins
        scheduleQualityCap,  // the governor re-evaluates
        refreshDecodeNote,
        recoverFromMediaError,  // media error
        showMuteBadge,          // flag
        refreshVolumeOsd,
        schedulePrefsSave,  // debounced 0.5 s
        markStage,          // stage of the open trace
        clearFailure,
        setPageReady,  // the bridge's flag
        pageReady,     // the open sequence's ready step
        setSpinnerHidden,  // flag, through the bridge
        qualityAtReady,
        setVideoHidden,  // flag, through the bridge
        primeResume,
        observeOcclusion,  // observe, then re-evaluate occlusion
        updateStatsWatch,
        readLike,      // through the bridge
        watchSampler,  // flag, through the bridge
        receiveLike,   // like
        adoptUserPick,  // text: the quality token the user picked in the page
        noteDataFlowing,
        startShortsPreload,
        settleQualityPush,  // once per load
        reassertResumeIfStartedOver,
        armResume,
        revealWithRamp,  // route
        scheduleSettle,
        cancelSettle,
        bufferingSwap,  // flag: to the buffering overlay's swap, when it exists
        noteStall,      // flag
        noteLiveEdge,   // reading
        offerResume,    // position: to the resume target check, then `acceptResume`
        resumeSeekRefused,  // the refused target and duration
        videoDone,          // text: a video id
        showFailure,        // failure
    };

    using Value = std::variant<std::monostate, bool, std::string, PipOpenTrace::Stage, PipOpenTrace::RevealRoute,
                               PipStats, YouTubeURL::MediaErrorReport, PipLike, PipLiveEdge::Reading,
                               YouTubeURL::PositionReport, YouTubeURL::SeekRefusedReport, PlaybackFailure,
                               PipInPageHop::Report>;

    Kind kind;
    Value value;

    // "setSpinnerHidden(true)", "markStage(ready)", "clearFailure": the kind
    // and its plain value, for logs and tests.
    std::string text() const;

    bool operator==(const PipReportEffect&) const = default;
};

namespace PipReportHandlers {

// Whether a codec once reported in hardware is known so for the window.
using KnownHardwareDecode = std::optional<YouTubeURL::CodecReport>;

// The effect of one dispatched report. `known` is the window's memory of what
// its page said of hardware decode; this is its only writer.
std::vector<PipReportEffect> handle(const PipPageReport& report, PipReportState& state, const PipReportFacts& facts,
                                    KnownHardwareDecode& known);

// The window asks the page for `level` (already clamped): the page's
// confirmations of the levels asked before it are then passed over.
void askVolume(PipReportState& state, int level);

// A reported position as the window holds it: within 0 and the video's
// known duration, or a week when none is known.
double resumeSecondsToHold(const PipReportState& state, const std::string& videoId, double seconds);

// The position the resume check took: remembered at once; true when it is
// also to be saved (nothing saved for 15 s, or a save stamp in the future).
bool acceptResume(PipReportState& state, const std::string& videoId, double seconds, Date now);

inline constexpr double menuPickWindowSeconds = 15;
inline constexpr double resumePersistSeconds = 15;

}  // namespace PipReportHandlers

template <>
struct EnumText<PipReportEffect::Kind> {
    using K = PipReportEffect::Kind;
    static constexpr std::array<std::pair<K, std::string_view>, 39> names{{
        {K::hopArrived, "hopArrived"},
        {K::setYieldsScroll, "setYieldsScroll"},
        {K::stampMenuOpened, "stampMenuOpened"},
        {K::feedStats, "feedStats"},
        {K::scheduleQualityCap, "scheduleQualityCap"},
        {K::refreshDecodeNote, "refreshDecodeNote"},
        {K::recoverFromMediaError, "recoverFromMediaError"},
        {K::showMuteBadge, "showMuteBadge"},
        {K::refreshVolumeOsd, "refreshVolumeOsd"},
        {K::schedulePrefsSave, "schedulePrefsSave"},
        {K::markStage, "markStage"},
        {K::clearFailure, "clearFailure"},
        {K::setPageReady, "setPageReady"},
        {K::pageReady, "pageReady"},
        {K::setSpinnerHidden, "setSpinnerHidden"},
        {K::qualityAtReady, "qualityAtReady"},
        {K::setVideoHidden, "setVideoHidden"},
        {K::primeResume, "primeResume"},
        {K::observeOcclusion, "observeOcclusion"},
        {K::updateStatsWatch, "updateStatsWatch"},
        {K::readLike, "readLike"},
        {K::watchSampler, "watchSampler"},
        {K::receiveLike, "receiveLike"},
        {K::adoptUserPick, "adoptUserPick"},
        {K::noteDataFlowing, "noteDataFlowing"},
        {K::startShortsPreload, "startShortsPreload"},
        {K::settleQualityPush, "settleQualityPush"},
        {K::reassertResumeIfStartedOver, "reassertResumeIfStartedOver"},
        {K::armResume, "armResume"},
        {K::revealWithRamp, "revealWithRamp"},
        {K::scheduleSettle, "scheduleSettle"},
        {K::cancelSettle, "cancelSettle"},
        {K::bufferingSwap, "bufferingSwap"},
        {K::noteStall, "noteStall"},
        {K::noteLiveEdge, "noteLiveEdge"},
        {K::offerResume, "offerResume"},
        {K::resumeSeekRefused, "resumeSeekRefused"},
        {K::videoDone, "videoDone"},
        {K::showFailure, "showFailure"},
    }};
};

}  // namespace telvane
