#pragma once

#include <functional>
#include <optional>
#include <string>

#include "TelvaneCore/Player/PipBuffering.h"
#include "TelvaneCore/Player/PipScheduler.h"

namespace telvane {

// The buffering overlay of one player window as a machine on the window's
// clock: the indicator's delayed show, the stream-swap and resume covers with
// their time-outs, and the blurred still's life (shown, dimmed, faded,
// removed). The view draws `look()` and animates to it; it fetches and makes
// the still when asked and hands it back through stillReady().
class PipBufferingCovers {
public:
    enum class Cover { none, swap, resume };

    // What the overlay shows now. Opacities are targets, reached in the
    // given seconds (0: at once).
    struct Look {
        bool shown = false;  // the indicator (or a cover) is up or about to be
        double panelOpacity = 0;
        double panelSeconds = 0;
        bool bouncing = false;
        bool wholePicture = false;  // over the whole picture area, else the small box
        Cover cover = Cover::none;
        double sheetOpacity = 0;  // the black sheet
        bool cardVisible = true;
        bool barsVisible = true;
        std::string loadingText;
        bool loadingVisible = false;
        std::string title;
        bool titleVisible = false;
        bool stillOnScreen = false;
        double stillOpacity = 0;
        double stillSeconds = 0;

        bool operator==(const Look&) const = default;
    };

    explicit PipBufferingCovers(PipScheduler& scheduler) : scheduler_(scheduler) {}
    PipBufferingCovers(const PipBufferingCovers&) = delete;
    PipBufferingCovers& operator=(const PipBufferingCovers&) = delete;

    // After every change that can change what shows or where.
    std::function<void()> changed;
    // The still for this address is wanted: fetch, make, then stillReady().
    std::function<void(const std::string& url)> loadStill;

    const Look& look() const { return look_; }
    const PipBuffering::Swap& swap() const { return swap_; }
    const std::optional<std::string>& stillURL() const { return placeholder_.url; }
    // The overlay's frame within the picture area (the window less its chrome band).
    Rect frame(Size pictureArea) const;

    // The buffering-indicator setting; the covers show either way.
    void setEnabled(bool enabled);
    void buffering(bool flag);
    void startSwap(const std::string& title);
    void endSwap();
    void resumeSeek();
    // The seek landed, or the resume is no longer wanted.
    void endResume();
    // A thumbnail to show blurred until the first frame; none or the same changes nothing.
    void setPlaceholder(const std::optional<std::string>& url);
    // The made still of `url`: shown when that is still the one wanted and none is up.
    void stillReady(const std::string& url);
    void dropPlaceholder();
    void tearDown();

private:
    void refresh();
    void setShown(bool shown);
    void fadeStillOut();
    void removeStill();
    void apply();

    PipScheduler& scheduler_;
    PipBuffering::Swap swap_;
    PipBuffering::Placeholder placeholder_;
    bool enabled_ = true;
    Look look_;
    PipWorkItem showWork_;
    PipWorkItem swapWork_;
    PipWorkItem resumeWork_;
    PipWorkItem hideWork_;
    PipWorkItem stillWork_;
    PipWorkItem stillRestWork_;
    PipWorkItem stillFadeWork_;
};

}  // namespace telvane
