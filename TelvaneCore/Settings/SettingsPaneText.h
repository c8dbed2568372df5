#pragma once

#include <optional>
#include <string>

#include "TelvaneCore/Diagnostics/DiagnosticCheck.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

// What the Advanced and About panes write and how they colour it, so the
// widgets only lay it out.
namespace SettingsPaneText {

// The settings window's state colours (the amber one is also its tint).
inline constexpr RGBAColor good{0.44, 0.85, 0.50, 1};
inline constexpr RGBAColor warning{0.96, 0.65, 0.14, 1};
inline constexpr RGBAColor failure{1.0, 0.22, 0.18, 1};

// A diagnostics row's dot; nothing means the secondary text colour.
[[nodiscard]] std::optional<RGBAColor> dotColor(DiagnosticCheck::State state);

// In place of the rows while none are there.
[[nodiscard]] std::string checksPlaceholder(bool running);
[[nodiscard]] std::string checksButton(bool running);
// The share templates' footer.
[[nodiscard]] std::string templatesFooter();

// The first line of the row offering a downloaded update.
[[nodiscard]] std::string waitingUpdateTitle(const std::string& version);
// When updates were last looked for: "Never", or "3 hours ago", "yesterday"…
[[nodiscard]] std::string lastChecked(std::optional<Date> checked, Date now);

}  // namespace SettingsPaneText

}  // namespace telvane
