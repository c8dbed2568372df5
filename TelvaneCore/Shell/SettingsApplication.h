#pragma once

#include <optional>
#include <vector>

#include "TelvaneCore/Model/DisplayPlacement.h"
#include "TelvaneCore/Settings/AppSettings.h"

namespace telvane {

// The rules of pushing an edited settings record into the running parts.
namespace SettingsApplication {

// The write follows the last edit by this long.
inline constexpr double writeDelay = 0.4;
// The panel's screen height without any screen.
inline constexpr double fallbackScreenHeight = 900;

// Whether an edit must be pushed into the running parts: not when the only
// differences from the record applied last lie in the post templates and the
// downloads folder, which nothing running keeps a copy of. An equal record
// is applied again.
bool needsRuntimeApply(const std::optional<AppSettings>& last, const AppSettings& current);

// The height of the screen area the panel fits itself into.
double trayScreenHeight(NotificationScreen preference, const std::vector<DisplayInfo>& displays, Point pointer,
                        const std::optional<Rect>& mainVisible);

}  // namespace SettingsApplication

}  // namespace telvane
