/*
 * Returns the untouched classic default, the chosen layout themed, or classic themed for the
 * failure card.
 */
#include "TelvaneCore/Tray/TrayStyleKey.h"

namespace telvane::TrayStyleKey {

const TrayStyle& defaultValue() { return TrayStyle::classic(); }

TrayStyle panel(TrayLayout chosen, const ThemePalette& palette) { return TrayStyle::of(chosen).themed(palette); }

TrayStyle failureCard(const ThemePalette& palette) { return TrayStyle::classic().themed(palette); }

}  // namespace telvane::TrayStyleKey
