#pragma once

#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/AudienceReading.h"
#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Parsing/InnertubeRequest.h"
#include "TelvaneCore/Player/DecodeSignals.h"
#include "TelvaneCore/Player/MemoryPressure.h"
#include "TelvaneCore/Player/PipReportHandlers.h"
#include "TelvaneCore/Player/PipScheduler.h"
#include "TelvaneCore/Player/PlaybackFailure.h"
#include "TelvaneCore/Player/PlayerPageLoads.h"
#include "TelvaneCore/Player/PlayerPageScript.h"
#include "TelvaneCore/Player/PlayerSite.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Tray/NameStyle.h"
#include "TelvaneCore/Tray/ThemePalette.h"
#include "TelvaneUI/Chat/PipChatDrawerController.h"
#include "TelvaneUI/Player/PlaceholderStills.h"
#include "TelvaneUI/Web/WebView.h"

namespace telvane {

class PipSpareWeb;
class TrayThumbCache;

// A player's web view and the widget that shows it; without a widget (a fake
// view) the window shows its dark backdrop. The window owns the widget.
// Without a view, why: what the window's card says.
struct PlayerWebView {
    std::unique_ptr<WebView> view;
    QWidget* widget = nullptr;
    std::optional<PlaybackFailure> failure;
};

// What every player window shares for the life of the player controller,
// which owns it: the site and its page loads, the machine's decoding, the
// page scripts, the clock and how web views are made.
struct PlayerShared {
    PlayerSite site;
    PlayerPageLoads loads;
    PlayerPageLoads::View lastViewNumber = 0;
    // Whether AV1 and VP9 decode in hardware as the platform answers (no
    // hardware decode is asked for here).
    YouTubeURL::CodecReport platformHardware;
    // The setting as it holds on this machine: off where no hardware decoder answers.
    bool hardwareDecodeOnly = true;
    // The machine's power, heat and decoding now, kept by the player controller.
    DecodeSignals decodeSignals;
    PlayerPageScript::Scripts* scripts = &PlayerPageScript::shared();
    std::function<Date()> clock = [] { return Date::now(); };
    std::function<PlayerWebView()> makeWebView;
    // Readies what making a view needs, holding none (the engine's check); may be unset.
    std::function<void()> prepareWebViews;
    // The view kept ready for the next window, taken before making one; none without it.
    PipSpareWeb* spare = nullptr;
    // Where views kept loading unseen read the kernel's memory pressure.
    std::filesystem::path memoryPressureFile{MemoryPressure::kernelFile};
    // How each window's timers run; unset, on the GUI thread at `clock`.
    std::function<std::unique_ptr<PipScheduler>()> makeScheduler;
    // The monotonic clock (nanoseconds) the usage readings are timed on, asked
    // on the sampler's thread; unset, the steady clock.
    std::function<std::uint64_t()> usageClock;
    // `given`, else one made as above.
    std::unique_ptr<PipScheduler> schedulerOr(std::unique_ptr<PipScheduler> given = nullptr) const;
    // The look of the windows' chrome: the theme's palette and the name style.
    ThemePalette palette = ThemePalette::ember;
    NameStyle names = NameStyles::defaultStyle;
    // The chat windows and handle bars beside the players; unset, the real ones.
    PipChatDrawerController::ChatFactory makeChat;
    PipChatDrawerController::BarFactory makeChatBar;
    // Tests keep the windows off screen.
    bool showsWindows = true;
    // The stills under loading videos, for every window; the application gives them its picture loading.
    PlaceholderStills stills;
    // The card thumbnails the tray keeps, which the stream picker's tiles
    // share, and how the pictures it lacks load; without them the tiles stay black.
    std::shared_ptr<TrayThumbCache> thumbs;
    PictureLoader pictures;
    // How an address opens in the browser.
    std::function<void(const std::string& url)> openURL;
    // The windows a new player opens clear of (the toasts on screen), in the
    // rules' space; unset, none.
    std::function<std::vector<Rect>()> keepClear;
    // How an audience request goes to the site; the answer comes back on the
    // GUI thread unless `context` is gone. Unset, no request is sent.
    std::function<void(const InnertubeRequest& request, QObject* context,
                       std::function<void(std::optional<AudienceReading>)> done)>
        fetchAudience;
};

}  // namespace telvane
