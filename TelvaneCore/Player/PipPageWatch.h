#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "TelvaneCore/Player/PipScheduler.h"
#include "TelvaneCore/Player/PlaybackFailure.h"

namespace telvane {

// What a window's page watch asks of its window.
class PipPageWatchHost {
public:
    virtual ~PipPageWatchHost() = default;

    virtual std::string videoId() const = 0;
    // Asks the page a question it answers at once when it runs at all;
    // `answered` runs on the answer, never for a page that hangs.
    virtual void askPage(std::function<void()> answered) = 0;
    // The hung page's renderer goes (it answers nothing, not even a stop);
    // with `reload` the page loads again in a fresh one.
    virtual void endHungPage(bool reload) = 0;
    // A load that brought no page: it stops.
    virtual void stopLoading() = 0;
    virtual void showFailure(PlaybackFailure failure) = 0;
};

// One window's watch over its page. The page must show a sign of life (a
// report, or an answer to the question asked every `checkSeconds` when none
// came) at least every `hangSeconds`: a page that does not hangs. A load
// must bring the page (its load finished, or its first report) within
// `loadTimeoutSeconds`; else, when its renderer still answers, the load
// stops and the network card offers Try again, and when it hangs (a page
// that hangs before its load finishes) it is ended and the card says the
// page stopped responding. Once the page came, the first hang reloads it in
// a fresh renderer, the second ends it and shows the card; Try again or
// another video forgets them.
class PipPageWatch {
public:
    static constexpr double loadTimeoutSeconds = 30;
    static constexpr double checkSeconds = 5;
    static constexpr double hangSeconds = 15;
    static constexpr int hangsBeforeCard = 2;

    PipPageWatch(PipScheduler& scheduler, PipPageWatchHost& host) : scheduler_(scheduler), host_(host) {}
    PipPageWatch(const PipPageWatch&) = delete;
    PipPageWatch& operator=(const PipPageWatch&) = delete;

    bool loadPending() const { return loadTimeout_.pending(); }
    // The page came and is watched.
    bool watching() const { return tick_.pending() && !loadTimeout_.pending(); }
    // A question is out that the page has not answered yet.
    bool asking() const { return asking_; }
    int hangs() const { return hangs_; }

    // A load of the page began.
    void loadStarted();
    // The page is there: its load finished, or it reported.
    void pageArrived();
    // The load failed; what the failure shows is the load's.
    void loadFailed();
    // A report from the page.
    void signOfLife();
    // Try again, or another video.
    void forgetHangs() { hangs_ = 0; }
    // Nothing to watch until the next load: the page is blanked, its
    // renderer died, or the window goes.
    void stop();

private:
    void check();
    void loadTimedOut();
    // The clock moved unlike the timers since the last check.
    bool clockJumped(Date now) const;

    PipScheduler& scheduler_;
    PipPageWatchHost& host_;
    PipWorkItem loadTimeout_;
    PipWorkItem tick_;
    Date lastSign_;
    Date lastCheck_;
    bool asking_ = false;
    // Answers to a question of an earlier page are no sign of this one.
    std::uint64_t page_ = 0;
    int hangs_ = 0;
};

}  // namespace telvane
