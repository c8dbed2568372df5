/*
 * Maps a warning to the strip's symbol, ink and band colours: the offline kind gets the wifi-slash
 * symbol in faint ink, and every other kind gets a filled triangle in accent.
 */
#include "TelvaneCore/Tray/TrayWarningLine.h"

namespace telvane::TrayWarningLine {

std::string_view symbol(const TrayWarning& warning) {
    return warning.kind == TrayWarning::Kind::offline ? "wifi.slash" : "exclamationmark.triangle.fill";
}

RGBAColor ink(const TrayWarning& warning, const ThemePalette& palette) {
    return warning.kind == TrayWarning::Kind::offline ? palette.textFaint : palette.accent;
}

RGBAColor band(const ThemePalette& palette) { return palette.wash(0.018, 0.03); }

}  // namespace telvane::TrayWarningLine
