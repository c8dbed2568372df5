#pragma once

#include "TelvaneCore/Tray/TrayStyle.h"

namespace telvane {

// The tray style views read from their surroundings rather than take as an
// argument: what the nearest writer above them wrote, else the default.
// The writers are the panel's root and the playback failure card.
namespace TrayStyleKey {

// The classic layout in its own colours, recoloured by no theme; built once, then shared.
const TrayStyle& defaultValue();
// What the panel's root writes: the layout chosen in the settings in the palette's colours.
TrayStyle panel(TrayLayout chosen, const ThemePalette& palette);
// What the failure card writes: the classic layout in the palette's colours, whatever the panel uses.
TrayStyle failureCard(const ThemePalette& palette);

}  // namespace TrayStyleKey

}  // namespace telvane
