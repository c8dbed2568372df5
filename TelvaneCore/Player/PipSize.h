#pragma once

#include "TelvaneCore/Model/Geometry.h"

namespace telvane {

// A window's (or its content's) size in points.
using PipSize = Size;

}  // namespace telvane
