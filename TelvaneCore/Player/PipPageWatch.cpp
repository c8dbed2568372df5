#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneCore/Player/PipPageWatch.h"

namespace telvane {

void PipPageWatch::loadStarted() {
    stop();
    ++page_;
    loadTimeout_.arm(scheduler_, loadTimeoutSeconds, [this] { loadTimedOut(); });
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
    TelLog::network().notice("nav: {} brought no page within {:g}s \u2014 stopped, showing the card", host_.videoId(),
                             loadTimeoutSeconds);
    stop();
    host_.stopLoading();
    host_.showFailure(PlaybackFailure::network);
}

void PipPageWatch::check() {
    const Date now = scheduler_.now();
    // The clock moved unlike the timers (the machine slept, its clock was
    // set, this program stood still): the page is not to blame, its silence
    // counts from now.
    if (const double sinceCheck = now - lastCheck_; sinceCheck < 0 || sinceCheck > 2 * checkSeconds) lastSign_ = now;
    lastCheck_ = now;
    if (now - lastSign_ >= hangSeconds) {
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
