/*
 * Tests WindowGlide, which moves windows toward target frames on display-link steps. Each added
 * window gets a track on its direction's PipChatSlide curve, and all tracks measure time from one
 * shared start. RecordingGlideWindow logs whether each move set the whole frame or only the
 * origin. GlideRig supplies the link's stop and post callbacks: it records "stop" and queues
 * posted work until drainQueue runs it. Tests add windows, call step with two times, cancel or
 * settle by ticket id, and check frames, the order of completions and when the link stops.
 */
#include "TelvaneCore/Player/WindowGlide.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GeometryPrinters.h"

namespace telvane {
namespace {

using Direction = PipChatSlide::Direction;

// A window that records how the glide moved it: "frame" or "origin".
class RecordingGlideWindow final : public GlideWindow {
public:
    // The scale sets the device-pixel grid that frames are rounded to.
    explicit RecordingGlideWindow(Rect frame, double scale = 1) : frame_(frame), scale_(scale) {}
    Rect frame() const override { return frame_; }
    double scale() const override { return scale_; }
    void setFrame(const Rect& frame) override {
        frame_ = frame;
        moves.push_back("frame");
    }
    void setOrigin(Point origin) override {
        frame_.x = origin.x;
        frame_.y = origin.y;
        moves.push_back("origin");
    }
    // Changes the size without logging a move, as a resize made by someone other than the glide
    // would.
    void resizeBehindTheGlide(Size size) {
        frame_.width = size.width;
        frame_.height = size.height;
    }
    std::vector<std::string> moves;

private:
    Rect frame_;
    double scale_;
};

// A glide with its display link and main queue in the test's hands.
struct GlideRig {
    std::vector<std::string> events;
    std::vector<std::function<void()>> queued;
    // The glide is held by shared_ptr, which a Ticket can point back to (see the ticket test).
    std::shared_ptr<WindowGlide> glide = std::make_shared<WindowGlide>(WindowGlide::Link{
        .stop = [this] { events.push_back("stop"); },
        .post = [this](std::function<void()> work) { queued.push_back(std::move(work)); },
    });

    WindowGlide::Ticket slide(const std::shared_ptr<GlideWindow>& window, Rect to, Direction direction,
                              const std::string& name) {
        // Each completion records "done <name>", so the event list shows when a track finished
        // relative to the link's stop.
        return glide->add(window, to, direction, [this, name] { events.push_back("done " + name); });
    }
    void drainQueue() {
        // The queue is emptied before the work runs, so work posted while it runs waits for the
        // next drain.
        auto work = std::exchange(queued, {});
        for (auto& w : work) w();
    }
};

TEST(WindowGlide, TracksOfOneGlideShareTheStartEachOnItsOwnCurve) {
    GlideRig rig;
    auto opening = std::make_shared<RecordingGlideWindow>(Rect{0, 0, 16, 100});
    auto closing = std::make_shared<RecordingGlideWindow>(Rect{0, 0, 16, 100});
    rig.slide(opening, {400, 0, 16, 100}, Direction::open, "opening");
    rig.slide(closing, {400, 0, 16, 100}, Direction::close, "closing");
    // The first step fixes the shared start at its first time, 10.0.
    rig.glide->step(10.0, 10.0);
    EXPECT_EQ(rig.glide->start(), 10.0);
    // Progress uses the second time minus the start: 0.19 s. On the closing curve, which runs 0.30
    // s, x = round(400 × progress(close, 0.19 / 0.30)).
    rig.glide->step(10.016, 10.19);  // half the opening's time, near two thirds of the closing's
    EXPECT_DOUBLE_EQ(opening->frame().x, std::round(400 * PipChatSlide::progress(Direction::open, 0.5)));
    EXPECT_DOUBLE_EQ(closing->frame().x, std::round(400 * PipChatSlide::progress(Direction::close, 0.19 / 0.30)));
    // At 0.31 s the closing track has passed its 0.30 s, so it lands exactly on its target and
    // completes; the opening track still runs.
    rig.glide->step(10.3, 10.31);  // the closing one ends, the opening one goes on
    EXPECT_EQ(rig.events, std::vector<std::string>{"done closing"});
    EXPECT_EQ(closing->frame(), (Rect{400, 0, 16, 100}));
    rig.glide->step(10.4, 10.5);
    // When the last track ends, the link's stop is recorded before that track's completion.
    EXPECT_EQ(rig.events, (std::vector<std::string>{"done closing", "stop", "done opening"}));
    EXPECT_TRUE(rig.glide->stopped());
}

TEST(WindowGlide, AWindowGoneMidSlideIsDroppedWithoutItsCompletion) {
    GlideRig rig;
    auto window = std::make_shared<RecordingGlideWindow>(Rect{0, 0, 16, 100});
    rig.slide(window, {300, 0, 16, 100}, Direction::open, "gone");
    rig.glide->step(1, 1.1);
    window.reset();
    // With its window released the track is dropped, the link stops, and no "done gone" is ever
    // recorded.
    rig.glide->step(1.1, 2);
    EXPECT_EQ(rig.events, std::vector<std::string>{"stop"});
}

TEST(WindowGlide, CancelAndSettleOfNoTrackDoNothing) {
    GlideRig rig;
    auto window = std::make_shared<RecordingGlideWindow>(Rect{0, 0, 16, 100});
    const auto ticket = rig.slide(window, {300, 0, 16, 100}, Direction::open, "w");
    // Ids that match no track change nothing; the one track remains.
    rig.glide->cancel(ticket.id + 1000);
    rig.glide->settle(ticket.id + 1000, {1, 1, 1, 1});
    EXPECT_EQ(rig.glide->tracks(), 1u);
    // Cancelling the only track stops the link without moving the window or completing it.
    rig.glide->cancel(ticket.id);
    EXPECT_EQ(rig.events, std::vector<std::string>{"stop"});
    EXPECT_TRUE(window->moves.empty());
    // On a stopped glide, neither touches anything.
    rig.glide->cancel(ticket.id);
    rig.glide->settle(ticket.id, {1, 1, 1, 1});
    rig.drainQueue();
    EXPECT_EQ(rig.events, std::vector<std::string>{"stop"});
    EXPECT_TRUE(window->moves.empty());
}

TEST(WindowGlide, SettleJumpsNowAndCompletesOnALaterPass) {
    GlideRig rig;
    auto window = std::make_shared<RecordingGlideWindow>(Rect{0, 0, 16, 100});
    const auto ticket = rig.slide(window, {300, 0, 16, 100}, Direction::open, "w");
    rig.glide->step(1, 1.05);
    // settle sets the frame at once and, with no tracks left, stops the link. The completion is
    // only posted and runs when the queue drains.
    rig.glide->settle(ticket.id, {50, 60, 16, 100});
    EXPECT_EQ(window->frame(), (Rect{50, 60, 16, 100}));
    EXPECT_EQ(rig.events, std::vector<std::string>{"stop"});
    rig.drainQueue();
    EXPECT_EQ(rig.events, (std::vector<std::string>{"stop", "done w"}));
}

TEST(WindowGlide, SizeKeepingSlidesMoveTheOriginOnlyUnlessTheSizeChanged) {
    struct Case {
        std::string name;
        Rect from;
        Rect to;
        bool resizedMeanwhile;
        std::vector<std::string> moves;
    };
    // Only the origin moves while the window's size matches the target. A different target size
    // sets the whole frame on every step. After an outside resize, the first step sets the frame
    // to restore the size, and later steps move only the origin.
    const Case cases[] = {
        {"same size", {0, 0, 16, 100}, {200, 0, 16, 100}, false, {"origin", "origin", "origin"}},
        {"size changes", {0, 0, 16, 100}, {200, 0, 16, 200}, false, {"frame", "frame", "frame"}},
        {"resized by somebody else", {0, 0, 16, 100}, {200, 0, 16, 100}, true, {"frame", "origin", "origin"}},
    };
    for (const auto& c : cases) {
        GlideRig rig;
        auto window = std::make_shared<RecordingGlideWindow>(c.from);
        rig.slide(window, c.to, Direction::close, c.name);
        if (c.resizedMeanwhile) window->resizeBehindTheGlide({30, 40});
        // The start is 0, so three 0.1 s steps reach the end of the 0.30 s closing curve.
        rig.glide->step(0, 0.1);
        rig.glide->step(0.1, 0.2);
        rig.glide->step(0.2, 0.3);  // t = 1 exactly: the last frame
        EXPECT_EQ(window->moves, c.moves) << c.name;
        EXPECT_EQ(window->frame(), c.to) << c.name;
        EXPECT_EQ(rig.glide->tracks(), 0u) << c.name;
    }
}

TEST(WindowGlide, FramesLandOnDevicePixels) {
    struct Case {
        double scale;
        double p;
        Rect expected;
    };
    const Rect from{0, 0, 10, 10};
    const Rect to{1, 3, 11, 13};
    // Each edge is interpolated as from + (to − from) × p and rounded to steps of 1/scale, with
    // halves away from zero. At scale 1 and p 0.5, y is 1.5 → 2 and height 11.5 → 12. At scale 2
    // and p 0.25, x is 0.25, half a pixel, → 0.5, and y is 0.75 → 1.
    const Case cases[] = {
        {1, 0.5, {1, 2, 11, 12}},           // halves away from zero
        {0.5, 0.5, {1, 2, 11, 12}},         // below 1 counts as 1: whole points
        {2, 0.3, {0.5, 1, 10.5, 11}},       // 0.3 and 0.9 points land on half points
        {2, 0.25, {0.5, 1, 10.5, 11}},      // a quarter point is half a pixel: away from zero
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowGlide::interpolated(from, to, c.p, c.scale), c.expected) << c.scale << " " << c.p;
    }
}

TEST(WindowGlide, TicketIdsGrowAcrossGlides) {
    GlideRig first;
    GlideRig second;
    auto window = std::make_shared<RecordingGlideWindow>(Rect{0, 0, 16, 100});
    const auto a = first.slide(window, {1, 0, 16, 100}, Direction::open, "a");
    const auto b = second.slide(window, {2, 0, 16, 100}, Direction::open, "b");
    // Ticket ids keep growing across separate glides, so an id from the second glide is larger
    // than one from the first.
    EXPECT_GT(b.id, a.id);
    EXPECT_EQ(a.glide, first.glide);
}

}  // namespace
}  // namespace telvane
