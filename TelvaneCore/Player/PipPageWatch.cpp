#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneCore/Player/PipPageWatch.h"

namespace telvane {

void PipPageWatch::loadStarted() {
    stop();
    ++page_;
    lastSign_ = lastCheck_ = scheduler_.now();
    loadTimeout_.arm(scheduler_, loadTimeoutSeconds, [this] { loadTimedOut(); });
    // Asked while it loads too: until the new document comes the old one
    // answers, and a renderer that hangs before its load finishes does not.
    tick_.arm(scheduler_, checkSeconds, [this] { check(); });
}

void PipPageWatch::pageArrived() {
    if (!loadTimeout_.pending()) return;
    loadTimeout_.cancel();
    lastSign_ = lastCheck_ = scheduler_.now();
    asking_ = false;
    tick_.arm(scheduler_, checkSeconds, [this] { check(); });
}

void PipPageWatch::loadFailed() { stop(); }

void PipPageWatch::signOfLife() {
    if (loadTimeout_.pending()) return pageArrived();
    if (tick_.pending()) lastSign_ = scheduler_.now();
}

void PipPageWatch::stop() {
    loadTimeout_.cancel();
    tick_.cancel();
    asking_ = false;
    ++page_;
}

void PipPageWatch::loadTimedOut() {
    const Date now = scheduler_.now();
    const bool hung = !clockJumped(now) && now - lastSign_ >= hangSeconds;
    stop();
    if (hung) {
        // Not the network: a stop would not reach the renderer, which spins on.
        ++hangs_;
        TelLog::player().notice(
            "watch: the page of {} gave no sign of life for {:g}s before its load finished \u2014 ended, showing the "
            "card",
            host_.videoId(), hangSeconds);
        host_.endHungPage(false);
        host_.showFailure(PlaybackFailure::pageHung);
        return;
    }
    TelLog::network().notice("nav: {} brought no page within {:g}s \u2014 stopped, showing the card", host_.videoId(),
                             loadTimeoutSeconds);
    host_.stopLoading();
    host_.showFailure(PlaybackFailure::network);
}

bool PipPageWatch::clockJumped(Date now) const {
    const double sinceCheck = now - lastCheck_;
    return sinceCheck < 0 || sinceCheck > 2 * checkSeconds;
}

void PipPageWatch::check() {
    const Date now = scheduler_.now();
    // The clock moved unlike the timers (the machine slept, its clock was
    // set, this program stood still): the page is not to blame, its silence
    // counts from now.
    if (clockJumped(now)) lastSign_ = now;
    lastCheck_ = now;
    // Before the page came, its load's time-out judges.
    if (!loadTimeout_.pending() && now - lastSign_ >= hangSeconds) {
        stop();
        ++hangs_;
        const bool again = hangs_ >= hangsBeforeCard;
        TelLog::player().notice("watch: the page of {} gave no sign of life for {:g}s \u2014 {}", host_.videoId(),
                                hangSeconds,
                                again ? "it hung again: ended, showing the card" : "reloading it in a fresh renderer");
        host_.endHungPage(!again);
        if (again) host_.showFailure(PlaybackFailure::pageHung);
        return;
    }
    tick_.arm(scheduler_, checkSeconds, [this] { check(); });
    // A page that spoke lately needs no question.
    if (asking_ || now - lastSign_ < checkSeconds) return;
    asking_ = true;
    host_.askPage([this, page = page_] {
        if (page != page_) return;
        asking_ = false;
        lastSign_ = scheduler_.now();
    });
}

}  // namespace telvane
