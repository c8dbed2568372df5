/*
 * Moves windows along tracks from their frame at add time to a target frame. step works out every
 * track's progress from one shared start time, moves each live window, and keeps unfinished
 * tracks. Completions of finished tracks run only after tracks_ is replaced and the link is
 * stopped if empty. cancel removes a track without its completion; settle jumps it to a frame and
 * posts its completion through the link.
 */
#include "TelvaneCore/Player/WindowGlide.h"

#include <algorithm>
#include <cmath>

namespace telvane {

namespace {

WindowGlide::Id nextGlideId() {
    // One counter serves every glide object, so ids rise with each add starting at 1.
    static WindowGlide::Id last = 0;
    return ++last;
}

// Interpolates, then rounds to the device pixel grid; a=0, b=10, p=0.33, scale 2 gives
// round(6.6)/2 = 3.5.
double onPixel(double a, double b, double p, double scale) { return std::round((a + (b - a) * p) * scale) / scale; }

bool sameSize(Size a, Size b) { return a.width == b.width && a.height == b.height; }

}  // namespace

WindowGlide::Ticket WindowGlide::add(const std::shared_ptr<GlideWindow>& window, const Rect& to,
                                     PipChatSlide::Direction direction, std::function<void()> done) {
    const Id id = nextGlideId();
    tracks_.push_back({id, window, window->frame(), to, direction, std::move(done)});
    return {shared_from_this(), id};
}

Rect WindowGlide::interpolated(const Rect& from, const Rect& to, double p, double scale) {
    // Scales below 1 are treated as 1, which puts edges on whole points.
    const double s = scale > 1 ? scale : 1;
    return {onPixel(from.x, to.x, p, s), onPixel(from.y, to.y, p, s), onPixel(from.width, to.width, p, s),
            onPixel(from.height, to.height, p, s)};
}

void WindowGlide::step(double timestamp, double targetTimestamp) {
    // The start is set on the first step and never cleared here, so later tracks measure from the
    // same start.
    if (!start_) start_ = timestamp;
    std::vector<std::function<void()>> finished;
    std::vector<Track> kept;
    for (Track& track : tracks_) {
        const auto window = track.window.lock();
        if (!window) continue;
        // t is the elapsed time at the frame's display time over the direction's duration; 1 or
        // more means done.
        const double t = (targetTimestamp - *start_) / PipChatSlide::seconds(track.direction);
        const Size current = window->frame().size();
        // Written as !(t < 1) so that a NaN t also finishes the track.
        if (!(t < 1)) {
            // The full frame is set only when the size changes; a pure move uses setOrigin.
            if (!sameSize(track.to.size(), track.from.size()) || !sameSize(current, track.to.size())) {
                window->setFrame(track.to);
            } else {
                window->setOrigin(track.to.origin());
            }
            // Completions wait until the loop ends so they may add or cancel tracks on this glide.
            finished.push_back(std::move(track.done));
            continue;
        }
        const double p = PipChatSlide::progress(track.direction, t);
        const Rect frame = interpolated(track.from, track.to, p, window->scale());
        if (!sameSize(frame.size(), track.from.size()) || !sameSize(current, frame.size())) {
            window->setFrame(frame);
        } else {
            window->setOrigin(frame.origin());
        }
        kept.push_back(std::move(track));
    }
    // Tracks whose window is gone are not kept, and their completions are never run.
    tracks_ = std::move(kept);
    // The link is stopped before completions run.
    stopIfEmpty();
    for (auto& done : finished) {
        if (done) done();
    }
}

void WindowGlide::cancel(Id id) {
    // The completion is discarded with the track, and the window stays where it is.
    std::erase_if(tracks_, [id](const Track& track) { return track.id == id; });
    stopIfEmpty();
}

void WindowGlide::settle(Id id, const Rect& frame) {
    const auto found = std::ranges::find(tracks_, id, &Track::id);
    if (found == tracks_.end()) return;
    Track track = std::move(*found);
    tracks_.erase(found);
    if (const auto window = track.window.lock()) window->setFrame(frame);
    stopIfEmpty();
    // The completion runs later only when the link can post; with no post it is dropped.
    if (link_.post && track.done) link_.post(std::move(track.done));
}

void WindowGlide::stopIfEmpty() {
    // Stops the link once; stopped_ is never reset here, so adding tracks afterwards does not
    // restart it.
    if (!tracks_.empty() || stopped_) return;
    stopped_ = true;
    if (link_.stop) link_.stop();
}

}  // namespace telvane
