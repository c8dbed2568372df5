#pragma once

#include <unistd.h>

#include <cstdlib>

namespace telvane::bench {

// The web engine as the benchmarks run it, set before any Qt object and
// inherited by each side process: offscreen, software rendering, no sound;
// without its sandbox as root (CI, containers), where the sandbox cannot start.
inline void useOffscreenEngine() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --mute-audio", 1);
    if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
}

}  // namespace telvane::bench
