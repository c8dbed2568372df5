/*
 * Gives PipChatDrawerController a host whose answers are plain public fields, plus chat windows
 * and a handle bar that copy every call into record structs. The test and the fake share each
 * record through a shared_ptr, so the test can still read it after the controller has freed the
 * fake. A slide stores its completion in slideDone and never ends by itself;
 * FakeChatRecord::finishSlide runs it, so a test can check the state in the middle of a slide.
 * DrawerRig builds the controller with factories that make these fakes and attaches the host.
 */
#pragma once

// A drawer controller over a fake host, fake chat windows and a fake handle
// bar: each fake writes what it is asked to do, and slides end when the test
// finishes them.

#include <QCoreApplication>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Player/PlayerState.h"
#include "TelvaneUI/Chat/PipChatDrawerController.h"

namespace telvane::test {

// By default the player is 640 x 360 at (1000, 300) on a 2560 x 1400 screen, which leaves 920
// points free on its right.
struct FakeDrawerHost final : PipChatDrawerHost {
    QWidget player;
    bool hasWindow = true;
    Rect frame{1000, 300, 640, 360};
    Rect screen{0, 0, 2560, 1400};
    PlayerState state;
    std::string video = "abcdefghijk";
    PipAspect aspect = PipAspect::widescreen;
    bool liveResize = false;
    bool resizeDrag = false;
    bool awaitsReveal = false;
    ChatPluginNeeds options;
    // Count the calls to prefsSnapshot, schedulePrefsSave and applyWindowPolicy, in that order.
    int snapshots = 0;
    int saves = 0;
    int policies = 0;
    // The resize bar's moves: the chat frame it lines up with, none when shut.
    std::vector<std::optional<Rect>> resizeBarMoves;
    // Filled only by placeResizeBar, and kept apart from resizeBarMoves.
    std::vector<Rect> resizeBarPlacements;

    // Clearing hasWindow removes both the player window and its frame. The const_cast is needed
    // only to hand out a non-const pointer from a const method.
    QWidget* playerWindow() const override { return hasWindow ? const_cast<QWidget*>(&player) : nullptr; }
    std::optional<Rect> playerFrame() const override { return hasWindow ? std::optional<Rect>(frame) : std::nullopt; }
    bool playerInLiveResize() const override { return liveResize; }
    PlayerState& chatState() override { return state; }
    std::string chatVideoId() const override { return video; }
    PipAspect chatAspect() const override { return aspect; }
    bool resizeDragUnderway() const override { return resizeDrag; }
    bool chatAwaitsReveal() const override { return awaitsReveal; }
    Rect visibleScreenFrame() const override { return screen; }
    ChatPluginNeeds chatPluginOptions() const override { return options; }
    void moveResizeBar(const std::optional<Rect>& chat, PipChatDock::Side, PipChatSlide::Direction) override {
        resizeBarMoves.push_back(chat);
    }
    void placeResizeBar(const Rect& chat, PipChatDock::Side) override { resizeBarPlacements.push_back(chat); }
    void applyWindowPolicy() override { ++policies; }
    void schedulePrefsSave() override { ++saves; }
    void prefsSnapshot() override { ++snapshots; }
};

// What a fake chat window was told, shared with the test after the controller frees it.
struct FakeChatRecord {
    std::vector<std::string> calls;
    std::optional<Rect> frame;
    std::optional<Rect> slidingTo;
    // The completion of the slide under way; finishSlide runs it.
    std::function<void()> slideDone;
    PipChatDock::Mode mode = PipChatDock::Mode::liveChat;
    bool column = false;
    bool parked = false;
    bool painted = false;
    bool expired = false;
    bool tapWanted = false;
    bool torn = false;
    // The video id given by the last build or reload.
    std::optional<std::string> showing;
    // The action held until the chat paints; while it is set, held() is true.
    std::function<void()> ready;
    // The callbacks the controller gave to wire. Tests call them to act as the chat window.
    PipChatDrawerChat::Callbacks callbacks;

    bool called(const std::string& call) const {
        for (const auto& c : calls)
            if (c == call) return true;
        return false;
    }
    // Ends the slide under way as the glide would.
    void finishSlide() {
        // The completion is moved into a local before it runs, so a slide started inside it can
        // store its own completion.
        slidingTo.reset();
        if (auto done = std::move(slideDone)) done();
    }
};

class FakeDrawerChat final : public PipChatDrawerChat {
public:
    explicit FakeDrawerChat(std::shared_ptr<FakeChatRecord> record) : r_(std::move(record)) {}

    void wire(Callbacks callbacks, bool tapWanted) override {
        r_->callbacks = std::move(callbacks);
        r_->tapWanted = tapWanted;
    }
    // Setting the frame is what makes hasPanel true.
    void build(QWidget*, const Rect& frame, PipChatDock::Mode mode, const std::string& videoId) override {
        r_->frame = frame;
        r_->mode = mode;
        r_->showing = videoId;
        r_->calls.push_back("build " + videoId);
    }
    // The panel counts as present from build until it is torn down.
    bool hasPanel() const override { return r_->frame.has_value() && !r_->torn; }
    std::optional<Rect> panelFrame() const override { return r_->frame; }
    std::optional<Rect> slidingTo() const override { return r_->slidingTo; }
    PipChatDock::Mode mode() const override { return r_->mode; }
    bool isColumn() const override { return r_->column; }
    std::optional<std::string> showing() const override { return r_->showing; }
    QWidget* panelWidget() const override { return nullptr; }
    WebView* webView() const override { return nullptr; }
    void place(const Rect& frame) override {
        r_->frame = frame;
        r_->calls.push_back("place");
    }
    // The frame jumps straight to the target. slidingTo stays set until finishSlide, which marks
    // the slide as under way.
    void slide(const Rect& frame, PipChatSlide::Direction direction, std::function<void()> then) override {
        r_->frame = frame;
        r_->slidingTo = frame;
        r_->slideDone = std::move(then);
        r_->calls.push_back(direction == PipChatSlide::Direction::open ? "slide open" : "slide close");
    }
    void bloom() override { r_->calls.push_back("bloom"); }
    void fadeInPaintedContent() override { r_->calls.push_back("fade in"); }
    // Both slideShut and retractAfterDrag record their own name and then go through shut, so the
    // record is marked torn only when the slide finishes.
    void slideShut(const Rect& frame, std::function<void()> then) override {
        r_->calls.push_back("slide shut");
        shut(frame, std::move(then));
    }
    void retractAfterDrag(const Rect& frame, std::function<void()> then) override {
        r_->calls.push_back("retract");
        shut(frame, std::move(then));
    }
    void reload(const std::string& videoId, std::optional<PipChatDock::Mode> mode) override {
        if (mode) r_->mode = *mode;
        r_->showing = videoId;
        r_->calls.push_back("reload " + videoId);
    }
    void tearDown() override {
        r_->torn = true;
        r_->calls.push_back("tear down");
    }
    bool painted() const override { return r_->painted; }
    bool backstopExpired() const override { return r_->expired; }
    bool held() const override { return static_cast<bool>(r_->ready); }
    void holdUntilPainted(std::function<void()> ready) override { r_->ready = std::move(ready); }
    // The action is handed out and cleared, so held() turns false.
    std::function<void()> takeReady() override { return std::exchange(r_->ready, {}); }
    void logSlideOut(const std::string& reason) override { r_->calls.push_back("slides out " + reason); }
    void takeHeldDrawer() override {
        r_->ready = {};
        r_->calls.push_back("take held");
    }
    // Drops any held action and starts a close slide with no completion. The record stays untorn,
    // unlike a shut.
    void park(const Rect& frame) override {
        r_->ready = {};
        r_->parked = true;
        r_->calls.push_back("park");
        slide(frame, PipChatSlide::Direction::close, {});
    }
    void markParked() override {
        r_->parked = true;
        r_->calls.push_back("mark parked");
    }
    void unpark() override {
        r_->parked = false;
        r_->calls.push_back("unpark");
    }
    // Does nothing and returns false unless the chat is a column; otherwise it returns whether the
    // chat was parked.
    bool placeAsDrawer(QWidget*, const Rect& frame) override {
        if (!r_->column) return false;
        r_->column = false;
        r_->frame = frame;
        r_->calls.push_back("as drawer");
        return r_->parked;
    }
    void placeAsColumn(QWidget*, const Rect& frame) override {
        r_->column = true;
        r_->frame = frame;
        r_->calls.push_back("as column");
    }
    // The tap wish is kept only in live chat mode; in comments mode it is always false.
    void setTapWanted(bool wanted) override { r_->tapWanted = wanted && r_->mode == PipChatDock::Mode::liveChat; }

private:
    void shut(const Rect& frame, std::function<void()> then) {
        r_->slidingTo = frame;
        // A weak_ptr is captured, so a pending completion does not keep a freed record alive. then
        // runs even when the record is gone.
        r_->slideDone = [r = std::weak_ptr<FakeChatRecord>(r_), then = std::move(then)] {
            if (auto record = r.lock()) record->torn = true;
            if (then) then();
        };
    }

    // Shared with the test, which reads it after the controller has dropped the fake.
    std::shared_ptr<FakeChatRecord> r_;
};

// The bar's counterpart of FakeChatRecord; every FakeDrawerBar in a rig writes to the same record.
struct FakeBarRecord {
    bool shown = false;
    bool torn = false;
    PipChatDock::Side side = PipChatDock::Side::right;
    PipChatDock::Mode mode = PipChatDock::Mode::liveChat;
    bool open = false;
    bool available = true;
    std::string help;
    std::optional<Rect> frame;
    PipChatDrawerBar::Callbacks callbacks;
};

class FakeDrawerBar final : public PipChatDrawerBar {
public:
    explicit FakeDrawerBar(std::shared_ptr<FakeBarRecord> record) : r_(std::move(record)) {}
    void show(QWidget*, PipChatDock::Side side, const Rect& frame, Callbacks callbacks) override {
        r_->shown = true;
        r_->side = side;
        r_->frame = frame;
        r_->callbacks = std::move(callbacks);
    }
    void setSide(PipChatDock::Side side) override { r_->side = side; }
    void setMode(PipChatDock::Mode mode) override { r_->mode = mode; }
    void setChatOpen(bool open) override { r_->open = open; }
    void setAvailable(bool available, const std::string& help) override {
        r_->available = available;
        r_->help = help;
    }
    // The palette is ignored here, and so is the direction in slide.
    void setPalette(const ThemePalette&) override {}
    void place(const Rect& frame) override { r_->frame = frame; }
    void slide(const Rect& frame, PipChatSlide::Direction) override { r_->frame = frame; }
    void tearDown() override { r_->torn = true; }
    QWidget* panelWidget() const override { return nullptr; }

private:
    std::shared_ptr<FakeBarRecord> r_;
};

// The controller with its fakes; `chats` lists every chat window made, oldest first.
struct DrawerRig {
    FakeDrawerHost host;
    std::vector<std::shared_ptr<FakeChatRecord>> chats;
    std::shared_ptr<FakeBarRecord> bar = std::make_shared<FakeBarRecord>();
    // The controller is declared after chats and bar, so both exist before it can call a factory.
    // Each chat made adds a record, so chats.size() counts the windows built.
    PipChatDrawerController drawer{[this] {
                                       chats.push_back(std::make_shared<FakeChatRecord>());
                                       return std::make_unique<FakeDrawerChat>(chats.back());
                                   },
                                   [this] { return std::make_unique<FakeDrawerBar>(bar); }};

    DrawerRig() { drawer.setHost(&host); }
    ~DrawerRig() {
        drawer.setHost(nullptr);
        drawer.tearDown();
        // Chats that ended in their own slide's completion are freed on a later pass.
        QCoreApplication::processEvents();
    }

    // The newest chat's record; chats must not be empty.
    FakeChatRecord& last() { return *chats.back(); }
};

}  // namespace telvane::test
