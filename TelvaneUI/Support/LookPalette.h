#pragma once

#include <QPalette>

namespace telvane {

// The widget palette of a light or a dark desktop, for windows drawn offscreen
// (pictures and previews), where no desktop theme gives one.
QPalette lookPalette(bool dark);

}  // namespace telvane
