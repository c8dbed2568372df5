/*
 * Drives one window's resume seek from page ready to close. prime sets the target from the held
 * position, arm seeks to it and opens the armed window, and checkTarget seeks again while reports
 * stray from the target, within the re-assert budget. Reports that get past checkTarget are
 * weighed with PipResume::accepts against the held position in the shared report state, and only
 * then stored by PipReportHandlers. A refused seek is read as an ad, the end of the video, or
 * neither, and each case treats the target differently.
 */
#include "TelvaneCore/Player/PipResumeFollower.h"

#include <cmath>

#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

std::optional<double> PipResumeFollower::usable() const {
    // A held position of another video gives nothing, so a hop to a new video never seeks to the
    // old one's time.
    return PipResume::applies(report_.resumeVideoId, report_.resumeSeconds, report_.videoId);
}

void PipResumeFollower::prime() {
    if (!bridge_.hasWebView()) return;
    // A window that is not resumable clears any target left from before instead of keeping it.
    state_.pendingSeconds = host_.resumable() ? usable() : std::nullopt;
}

void PipResumeFollower::reassertIfStartedOver() {
    // Runs only once a seek has been made, no target is pending and re-asserts remain, so a page
    // that restarts before the first seek is left alone.
    if (!bridge_.hasWebView() || state_.seeks <= 0 || state_.pendingSeconds || state_.reassertsLeft <= 0) return;
    if (!host_.resumable()) return;
    const auto seconds = usable();
    if (!seconds) return;
    // The budget is spent here directly rather than through spendReassert, because the arm that
    // follows counts the seek it makes.
    --state_.reassertsLeft;
    state_.pendingSeconds = seconds;
    // Cleared so that checkTarget judges the new seek from scratch and does not stop at once on
    // the earlier landing.
    state_.landed = false;
    TelLog::player().notice("resume: the page started over for {}; re-arming {:f}s", report_.videoId, *seconds);
}

void PipResumeFollower::arm(Date now) {
    if (!bridge_.hasWebView() || !state_.pendingSeconds) return;
    // Only the first arm after a reset sets the 20 s window, so later arms for re-asserts do not
    // lengthen it.
    state_.armIfNeeded(now);
    ++state_.seeks;
    seekTo(*state_.pendingSeconds);
}

void PipResumeFollower::seekTo(double seconds) {
    if (const auto call = PipPageCall::seek(seconds)) bridge_.run(*call);
    host_.coverResumeSeek(true);
}

void PipResumeFollower::drop() {
    state_.pendingSeconds.reset();
    host_.coverResumeSeek(false);
}

bool PipResumeFollower::checkTarget(PipResume::PositionReason reason, Date now, double seconds) {
    if (!bridge_.hasWebView() || !state_.pendingSeconds) {
        host_.coverResumeSeek(false);
        return false;
    }
    // Once the armed window has run out, the target is dropped and later reports are no longer
    // pulled back to it.
    if (!state_.isArmed(now)) {
        drop();
        return false;
    }
    const double target = *state_.pendingSeconds;
    const double distance = std::fabs(seconds - target);
    if (reason == PipResume::PositionReason::seeked && distance > PipResume::reassertTolerance) {
        drop();  // the user sought elsewhere
        return false;
    }
    if (distance <= PipResume::reassertTolerance) state_.landed = true;
    // Stops when the budget is spent, or once the target was reached and the report is no earlier
    // than 3 s before it. With target 120 after landing, a report of 118 stops here, while a
    // report of 30 (a restart or an ad) spends a re-assert and seeks again.
    if (state_.reassertsLeft < 1 || (state_.landed && seconds >= target - PipResume::reassertTolerance)) {
        host_.coverResumeSeek(false);
        return false;
    }
    state_.spendReassert();
    TelLog::player().notice("resume: page reported {:f}s against a target of {:f}s for {} \u2014 seeking again",
                            seconds, target, report_.videoId);
    seekTo(target);
    // True tells offer not to weigh this report, so a jump the page made never replaces the held
    // position.
    return true;
}

bool PipResumeFollower::weigh(PipResume::PositionReason reason, double seconds, const std::string& videoId,
                              Date now) const {
    // The target reaches accepts only while the window runs; after it, accepts gets nothing.
    const auto armed = state_.armedTarget(now);
    const bool accepted =
        PipResume::accepts(report_.resumeSeconds, report_.resumeVideoId, seconds, videoId, reason, armed);
    if (!accepted) {
        TelLog::player().notice("resume: refused {:f}s ({}) for {} against {:f}s held, target {:f}s", seconds,
                                textOf(reason), videoId, report_.resumeSeconds.value_or(-1), armed.value_or(-1));
    }
    return accepted;
}

void PipResumeFollower::offer(PipResume::PositionReason reason, double seconds, const std::string& videoId, Date now) {
    if (checkTarget(reason, now, seconds)) return;
    if (!weigh(reason, seconds, videoId, now)) return;
    // The debounced save is asked for only when acceptResume returns true.
    if (PipReportHandlers::acceptResume(report_, videoId, seconds, now)) host_.saveResumeSoon();
}

PipResumeFollower::Refusal PipResumeFollower::readRefusal(double target, double duration) {
    // The ad test runs first, and only when it fails is the end considered.
    if (PipResume::refusalLooksLikeAnAd(target, duration)) return Refusal::ad;
    // Only a target near the end is the end; a refusal well inside the video
    // (a duration read too early, a page that lost its media) says nothing of it.
    if (duration - target <= endTolerance) return Refusal::end;
    return Refusal::elsewhere;
}

void PipResumeFollower::seekRefused(double target, double duration, Date now) {
    if (!bridge_.hasWebView()) return;
    const auto& log = TelLog::player();
    switch (readRefusal(target, duration)) {
        case Refusal::ad:
            log.notice(
                "resume: the page refused {:f}s against a duration of {:f}s for {} \u2014 that is an ad; "
                "keeping the target",
                target, duration, report_.videoId);
            // The 20 s window starts again from now, so the target is still defended after the ad
            // has played.
            if (state_.pendingSeconds) state_.extendArming(now);
            return;
        case Refusal::elsewhere:
            log.notice(
                "resume: the page refused {:f}s against a duration of {:f}s for {}; keeping the remembered "
                "position",
                target, duration, report_.videoId);
            // The pending target stays; only the cover is taken down.
            host_.coverResumeSeek(false);
            return;
        case Refusal::end:
            log.notice("resume: {:f}s is the end of {} ({:f}s); nothing to resume to", target, report_.videoId,
                       duration);
            drop();
            // Also cleared so that a target primed later gets a fresh window from armIfNeeded.
            state_.armedUntil.reset();
            if (host_.resumable() && usable()) {
                // A held 0 sends the video back to its start, and it is saved at once rather than
                // debounced.
                report_.resumeSeconds = 0;
                host_.saveResumeNow();
            }
            return;
    }
}

void PipResumeFollower::forgetPosition() {
    drop();
    // The held position becomes this video's start, so an older video's time can no longer apply.
    report_.resumeVideoId = report_.videoId;
    report_.resumeSeconds = 0;
}

void PipResumeFollower::adoptAnswer(double seconds, const std::optional<std::string>& videoId, Date now) {
    if (!host_.resumable() || videoId != report_.videoId) return;
    // NaN, infinities and negative values are dropped before they are weighed.
    if (!std::isfinite(seconds) || seconds < 0) return;
    if (!weigh(PipResume::PositionReason::unload, seconds, *videoId, now)) return;
    report_.resumeVideoId = videoId;
    report_.resumeSeconds = PipReportHandlers::resumeSecondsToHold(report_, *videoId, seconds);
}

}  // namespace telvane
