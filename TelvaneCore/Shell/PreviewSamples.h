#pragma once

#include <string>
#include <vector>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/PipShelf.h"
#include "TelvaneCore/Model/PipShelfItem.h"
#include "TelvaneCore/Settings/SettingsPane.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

// The sample data and the file names of the preview captures: the windows
// drawn from made-up channels, never from the user's state.
namespace PreviewSamples {

// The statuses the tray icons, toasts, panel and player bar are drawn from.
ChannelStatus upcoming(Date now);
ChannelStatus live(Date now);
ChannelStatus secondUpcoming(Date now);
ChannelStatus chrome(Date now);

// The settings window's groups (nine made ones, then the idle group) and
// its roster of followed channels.
std::vector<ChannelGroup> settingsGroups();
std::vector<FollowedChannel> settingsRoster();
// A title lowercased with everything but letters and digits dropped.
std::string handleOf(std::string_view title);

struct WindowSize {
    std::string suffix;
    int width;
    int height;
};
struct Look {
    std::string name;
    bool dark;
};
const std::vector<WindowSize>& settingsSizes();
const std::vector<Look>& settingsLooks();
const std::vector<SettingsPane>& settingsPanes();
// "<pane><suffix>-<look>.png" for every pane, size and look, in capture order.
std::vector<std::string> settingsFiles();

// The plugin shelf captures: which shelf, under how large a picture.
struct ShelfKind {
    std::string name;
    PipShelf::SizeClass size;
    int pictureWidth;
    int pictureHeight;
    bool nerds;
    bool fading;
};
const std::vector<ShelfKind>& shelfKinds();
// The themes the plugin captures are drawn in, in order.
const std::vector<const ThemePalette*>& pluginPalettes();
// The statistics, the chat ticker and the clock for a fixed instant.
std::vector<PipShelfItem> shelfItems(PipShelf::SizeClass size, bool nerds, bool fading);
// Per theme: the four shelves, the full-screen layout, the plugins pane.
std::vector<std::string> pluginFiles();

inline const std::vector<std::string> iconFiles{"tray-offline.png",   "tray-upcoming.png", "tray-live.png",
                                                "toast-upcoming.png", "toast.png",         "tray.png"};
inline const std::vector<std::string> chromeFiles{"pip-chrome-pinned.png", "pip-chrome-unpinned.png"};

}  // namespace PreviewSamples

}  // namespace telvane
