#include "TelvaneCore/Tray/TrayWarningLine.h"

namespace telvane::TrayWarningLine {

std::string_view symbol(const TrayWarning& warning) {
    return warning.kind == TrayWarning::Kind::blocked ? "exclamationmark.triangle.fill" : "wifi.slash";
}

RGBAColor ink(const TrayWarning& warning, const ThemePalette& palette) {
    return warning.kind == TrayWarning::Kind::blocked ? palette.accent : palette.textFaint;
}

RGBAColor band(const ThemePalette& palette) { return palette.wash(0.018, 0.03); }

}  // namespace telvane::TrayWarningLine
