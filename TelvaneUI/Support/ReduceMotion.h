#pragma once

namespace telvane {

// Whether the desktop asks programs to keep still: GNOME's
// "enable-animations" turned off. Desktops without that setting animate.
namespace ReduceMotion {

bool desktopAsks();

}  // namespace ReduceMotion

}  // namespace telvane
