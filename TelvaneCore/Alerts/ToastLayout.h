#pragma once

namespace telvane {

// The toast card's fixed geometry, in points.
namespace ToastLayout {

inline constexpr double pad = 18;       // content inset on every side
inline constexpr double stack = 10;     // spacing of the text column
inline constexpr double header = 12;    // spacing inside the header row
inline constexpr double thumbGap = 16;  // thumbnail to text column
inline constexpr double width = 428;
inline constexpr double height = 168;

}  // namespace ToastLayout

}  // namespace telvane
