#pragma once

// The tray panel's opens, in a process of its own: the tray application
// (offscreen, docked under a tray's icon) follows 200 channels; once the
// launch tick is done the icon is clicked as the tray's activation does
// (togglePopover) and the time from the click to the panel's first painted
// frame (its Qt Quick scene rendered, then the view painted) is taken: the
// first open, which builds the panel's scene, and later ones. The panel
// stays open after the first click while the spare player view that the
// open arms comes due; a timer on the main thread reads its longest stall
// meanwhile. Then the panel hides, the spare is built if it was not, and the
// stall of that build is read too. The web engine is the program's own
// module, loaded from beside this benchmark as the program loads it.
// Goals: the first open painted within 300 ms, and no stall over 100 ms
// while the panel is open.

#include <string>
#include <string_view>

namespace telvane::bench {

// The flag that runs the case in its process (see runFirstPanel).
inline constexpr std::string_view firstPanelFlag = "--run-first-panel";

// The case's own process: runs it on the site at `siteOrigin` and writes its
// figures to `reportPipe`.
int runFirstPanel(const std::string& siteOrigin, int reportPipe, int argc, char** argv);

// Registers the case "BM_TrayApp<suffix>/first_panel", which starts its
// process when it runs.
void registerFirstPanelCase(const std::string& suffix, const std::string& siteOrigin);

}  // namespace telvane::bench
