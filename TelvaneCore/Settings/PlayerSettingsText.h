/*
 * Fixed words for the player pane's hardware-decode switch, its help and footer, and the
 * saved-copies header and row; the row's link is the same value as SavesSettingsWay::link.
 */
#pragma once

#include <string_view>

#include "TelvaneCore/Saves/SavesSettingsWay.h"

namespace telvane {

// The words of the player settings that say what a setting does.
namespace PlayerSettingsText {

inline constexpr std::string_view hardwareDecodeOnly = "Hardware decode only";
inline constexpr std::string_view hardwareDecodeOnlyHelp =
    "Refuses AV1 and HDR that the graphics card cannot decode, so video is not decoded on the processor; quality is "
    "unchanged at player sizes. Where no hardware decoder is found, software decoding is allowed, so videos still "
    "play.";
inline constexpr std::string_view playbackDetailsFooter =
    "Hardware decode only lowers CPU use and applies to the next window you open.";
inline constexpr std::string_view savedCopiesHeader = "Saved copies";
inline constexpr std::string_view savesRow = "Save folder, days kept, the list";
// Taken from SavesSettingsWay rather than written here, so this row and that type always hold the
// same link.
inline constexpr std::string_view savesLink = SavesSettingsWay::link;

}  // namespace PlayerSettingsText

}  // namespace telvane
