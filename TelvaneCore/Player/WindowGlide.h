#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Model/PipChatSlide.h"

namespace telvane {

// A window a glide moves, in the rules' space (y up). The glide holds it
// weakly: a window that goes away mid-slide is dropped without its completion.
class GlideWindow {
public:
    virtual ~GlideWindow() = default;
    virtual Rect frame() const = 0;
    // Device pixels per point.
    virtual double scale() const = 0;
    virtual void setFrame(const Rect& frame) = 0;
    virtual void setOrigin(Point origin) = 0;
};

// Slides child windows of a player to their targets frame by frame, every
// slide started in one pass of the main loop sharing one display link and
// one start time. The application drives it: `step` at every display frame,
// `Link::stop` ends its display link, `Link::post` queues work on the main
// loop. Callers keep a Ticket; a ticket keeps the glide object, not the slide.
class WindowGlide : public std::enable_shared_from_this<WindowGlide> {
public:
    using Id = std::uint64_t;

    struct Link {
        std::function<void()> stop;
        std::function<void(std::function<void()>)> post;
    };

    struct Ticket {
        std::shared_ptr<WindowGlide> glide;
        Id id = 0;
    };

    explicit WindowGlide(Link link) : link_(std::move(link)) {}

    // Appends a slide from the window's current frame; the first move comes
    // with the next step. Ids come from one process-wide count starting at 1.
    Ticket add(const std::shared_ptr<GlideWindow>& window, const Rect& to, PipChatSlide::Direction direction,
               std::function<void()> done);

    // One display frame: `timestamp` is the frame's time, `targetTimestamp`
    // when it will show (seconds on one clock).
    void step(double timestamp, double targetTimestamp);
    // Drops the slide; its completion never runs and its window stays.
    void cancel(Id id);
    // Ends the slide at `frame` at once; its completion runs on a later pass.
    void settle(Id id, const Rect& frame);

    bool stopped() const { return stopped_; }
    std::size_t tracks() const { return tracks_.size(); }
    std::optional<double> start() const { return start_; }

    // The frame `p` of the way from `from` to `to`, every edge on a device pixel.
    static Rect interpolated(const Rect& from, const Rect& to, double p, double scale);

private:
    struct Track {
        Id id = 0;
        std::weak_ptr<GlideWindow> window;
        Rect from;
        Rect to;
        PipChatSlide::Direction direction = PipChatSlide::Direction::open;
        std::function<void()> done;
    };

    void stopIfEmpty();

    Link link_;
    std::vector<Track> tracks_;
    std::optional<double> start_;
    bool stopped_ = false;
};

}  // namespace telvane
