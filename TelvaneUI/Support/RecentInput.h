#pragma once

#include <optional>

namespace telvane {

// How long ago the viewer last released the left mouse button or pressed a
// key in any of the program's windows: the test that a page's request to
// open something follows the viewer's own act. Watching starts with the
// first call to `watch`.
namespace RecentInput {

void watch();
// Seconds since the later of the two; none before either happened.
std::optional<double> secondsSinceClickOrKey();
// A click or key press less than a second ago.
bool userJustActed();

}  // namespace RecentInput

}  // namespace telvane
