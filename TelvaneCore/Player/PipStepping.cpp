/*
 * Decides what a player window's previous and next steps move through: the shows queue when
 * grouping by shows with a non-empty queue, otherwise the channel's pageable live streams.
 * queueRefusal and queueTarget check and resolve a step in the queue, and keyVerdict ranks the
 * reasons an arrow key does nothing. tips builds the arrow tooltips with an optional position, and
 * refusalLine writes a diagnostic line for a refused step. Pages holds borrowed pointers, so the
 * queue and status must outlive it.
 */
#include "TelvaneCore/Player/PipStepping.h"

#include <fmt/format.h>

#include "TelvaneCore/Tray/StreamPager.h"

namespace telvane::PipStepping {

// Shows mode with a null or empty queue falls back to the channel's streams.
bool Pages::throughQueue() const { return mode == GroupMode::shows && queue && !queue->empty(); }

std::vector<LiveSnapshot> Pages::streams() const {
    // A null pointer and an empty status both give no streams.
    if (!status || !*status) return {};
    return (*status)->pageableStreams(now);
}

std::size_t Pages::count() const { return throughQueue() ? queue->size() : streams().size(); }

// A video missing from the queue may still step forward, to the first entry, while a backward or
// zero step is refused as offTheList. Example: in a queue of 3, from index 2, step +1 targets 3
// and is refused as atEnd.
std::optional<Ignored> queueRefusal(const std::vector<ShowsQueue::Entry>& queue, std::string_view videoId, int step) {
    if (queue.empty()) return std::nullopt;
    const auto at = ShowsQueue::position(std::string(videoId), queue);
    if (!at) return step <= 0 ? std::optional(Ignored::offTheList) : std::nullopt;
    const long target = static_cast<long>(*at) + step;
    if (target < 0 || target >= static_cast<long>(queue.size())) return Ignored::atEnd;
    return std::nullopt;
}

// Relies on queueRefusal having allowed the step, so that position plus step lies inside the
// queue. A video not found leads to entry 0.
std::size_t queueTarget(const std::vector<ShowsQueue::Entry>& queue, std::string_view videoId, int step) {
    const auto at = ShowsQueue::position(std::string(videoId), queue);
    if (!at) return 0;
    return static_cast<std::size_t>(static_cast<long>(*at) + step);
}

// The first match wins: yielded, then a failure or fewer than two pages, then key repeat, then a
// step still landing.
std::optional<Ignored> keyVerdict(const KeyFacts& facts) {
    if (facts.yielded) return Ignored::yielded;
    if (facts.failure || facts.pages < 2) return Ignored::notWanted;
    if (facts.autoRepeat) return Ignored::held;
    if (facts.stepLanding) return Ignored::inFlight;
    return std::nullopt;
}

Tips tips(const Pages& pages, bool arrowsShow) {
    std::string noun;
    std::optional<std::size_t> position;
    if (pages.throughQueue()) {
        noun = "episode";
        position = ShowsQueue::position(std::string(pages.videoId), *pages.queue);
    } else {
        noun = "live stream from this channel";
        position = StreamPager::index(std::string(pages.videoId), pages.streams());
    }
    std::string suffix;
    // The position is 0-based, so index 1 of 3 reads "(2 of 3)". The suffix is left off when the
    // arrows are hidden or the video is not found.
    if (arrowsShow && position) suffix = fmt::format(" ({} of {})", *position + 1, pages.count());
    return {"Previous " + noun + suffix, "Next " + noun + suffix};
}

std::string refusalLine(const Refusal& r) {
    // The position is printed 1-based, and a missing group or position prints "-".
    return fmt::format("arrow: {} ignored on {}: {} (shows={} group={} queue={} at={} own={} failure={} focus={})",
                       r.step < 0 ? "back" : "forward", r.videoId, textOf(r.reason), r.shows, r.groupId.value_or("-"),
                       r.queueCount, r.position ? std::to_string(*r.position + 1) : std::string("-"), r.ownStreams,
                       r.failure, r.focus);
}

}  // namespace telvane::PipStepping
