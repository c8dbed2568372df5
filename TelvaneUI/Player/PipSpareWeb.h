#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "TelvaneCore/Player/PipScheduler.h"
#include "TelvaneCore/Player/PipSpareCycle.h"
#include "TelvaneUI/Player/PlayerShared.h"

namespace telvane {

// The one spare player web view of the process, kept ready for the next
// player window to take instead of making its own; never in a window. It is
// made with the players' own maker (the engine's in the program, a fake in
// tests); when and whether is the core's `PipSpareCycle`.
class PipSpareWeb final : private PipSpareHost {
public:
    static constexpr int spareWidth = 480;
    static constexpr int spareHeight = 270;

    // `scheduler`: none runs the timers on the GUI thread at `shared.clock`.
    explicit PipSpareWeb(PlayerShared& shared, std::unique_ptr<PipScheduler> scheduler = nullptr,
                         std::filesystem::path pressureFile = std::filesystem::path(MemoryPressure::kernelFile));
    ~PipSpareWeb() override;
    PipSpareWeb(const PipSpareWeb&) = delete;
    PipSpareWeb& operator=(const PipSpareWeb&) = delete;

    // At start-up: what a first spare needs is readied some seconds later.
    void start() { cycle_.start(); }
    // A player may open soon (the tray panel shows, the pointer is on a
    // toast that offers to play): the spare preconnects to the site, or one
    // is built soon.
    void warmUp() { cycle_.warmUp(); }
    // A toast offers to play: the spare held, if any, preconnects and stays longer.
    void offerToPlay() { cycle_.offerToPlay(); }
    // While the panel shows, a build that comes due waits until it hides.
    void holdBuilds(bool held) { cycle_.holdBuilds(held); }
    // The spare for the window opening now, its loading stopped; none when
    // there is none (the window makes its own view).
    [[nodiscard]] std::optional<PlayerWebView> take();
    // At quit: nothing held, nothing pending.
    void drop() { cycle_.drop(); }

    const PipSpareCycle& cycle() const { return cycle_; }
    // The view held ready; none while there is none.
    WebView* spareView() const { return spare_.view.get(); }
    // The view held was let go (unused, under pressure, at quit).
    std::function<void()> onReleased;

private:
    void prepareSpare() override;
    bool buildSpare() override;
    void warmSpare() override;
    void releaseSpare() override;

    PlayerShared& shared_;
    std::unique_ptr<PipScheduler> scheduler_;
    PlayerWebView spare_;
    PipSpareCycle cycle_;
};

}  // namespace telvane
