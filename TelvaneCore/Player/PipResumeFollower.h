#pragma once

#include <optional>
#include <string>

#include "TelvaneCore/Player/PipBridge.h"
#include "TelvaneCore/Player/PipPositionReason.h"
#include "TelvaneCore/Player/PipReportHandlers.h"
#include "TelvaneCore/Player/PipResumeState.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// What a window's resume asks of its window.
class PipResumeHost {
public:
    virtual ~PipResumeHost() = default;

    // An upload row or a saved copy: only such a window remembers positions.
    virtual bool resumable() const = 0;
    // The dimmed resume card over the picture, or its end.
    virtual void coverResumeSeek(bool on) = 0;
    // The window's preferences: debounced, or at once.
    virtual void saveResumeSoon() = 0;
    virtual void saveResumeNow() = 0;
};

// One window's side of resuming a remembered position: the target primed at
// "ready", sought once the video plays, defended while armed against the
// page's own jumps (ads, restarts), and the positions the page reports
// weighed before they replace the remembered one. The remembered position
// itself is the report state's (`resumeVideoId`, `resumeSeconds`).
class PipResumeFollower {
public:
    // How far from the end a refused target counts as the end of the video.
    static constexpr double endTolerance = 10;

    PipResumeFollower(PipBridge& bridge, PipReportState& report, PipResumeHost& host)
        : bridge_(bridge), report_(report), host_(host) {}
    PipResumeFollower(const PipResumeFollower&) = delete;
    PipResumeFollower& operator=(const PipResumeFollower&) = delete;

    const PipResumeState& state() const { return state_; }

    // A new page load or in-page hop.
    void reset() { state_.reset(); }
    // The remembered position, when it belongs to the window's video and lies past the first 10 s.
    std::optional<double> usable() const;

    // The page is ready: the target is the usable remembered position of a resumable window.
    void prime();
    // The video plays: a page that started over after a resume seek is sought again.
    void reassertIfStartedOver();
    // The video plays: the target is sought, and defended for 20 s from the first time.
    void arm(Date now);
    // A position report of the window's own video in a resumable window:
    // defended against, weighed, and kept when accepted.
    void offer(PipResume::PositionReason reason, double seconds, const std::string& videoId, Date now);
    // True when the target was sought again.
    bool checkTarget(PipResume::PositionReason reason, Date now, double seconds);
    // Whether the report may replace the remembered position.
    bool weigh(PipResume::PositionReason reason, double seconds, const std::string& videoId, Date now) const;
    // The page refused a seek to `target` with `duration`.
    void seekRefused(double target, double duration, Date now);
    // The video played to its end, or was marked seen: it starts from the beginning next time.
    void forgetPosition();
    // The page's answer at close: weighed as an unload report and taken when accepted.
    void adoptAnswer(double seconds, const std::optional<std::string>& videoId, Date now);

    // What a refused seek means.
    enum class Refusal {
        ad,         // longer than what plays now: an advertisement; the target stays
        end,        // at the end of the video: nothing to resume to
        elsewhere,  // well inside the video: the remembered position stays
    };
    static Refusal readRefusal(double target, double duration);

private:
    void seekTo(double seconds);
    void drop();

    PipBridge& bridge_;
    PipReportState& report_;
    PipResumeHost& host_;
    PipResumeState state_;
};

}  // namespace telvane
