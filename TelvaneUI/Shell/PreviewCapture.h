#pragma once

#include "TelvaneCore/Shell/LaunchMode.h"

namespace telvane {

// The developer capture modes: parts of the interface drawn offscreen from
// sample data into PNG files, one "wrote <path>" line each. Nothing of the
// tray application runs and no state is read or written.
namespace PreviewCapture {

// Runs one preview mode to its end; the process then exits with status 0.
int run(LaunchMode mode, int argc, char** argv);

}  // namespace PreviewCapture

}  // namespace telvane
