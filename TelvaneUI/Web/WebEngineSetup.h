#pragma once

#include <string>
#include <vector>

namespace telvane::WebEngineSetup {

// Before the application object is made: the engine shares its graphics
// contexts with Qt, and it renders in software where no GPU answers (then
// Qt loads no OpenGL on X11 either), keeping the engine's own flags among
// `arguments` (the program's, the program first). (As root the engine also
// needs QTWEBENGINE_DISABLE_SANDBOX=1; the program never sets it.)
void prepareProcess(const std::vector<std::string>& arguments = {});

// A GPU answers when a DRM render node opens.
bool gpuAnswers();

}  // namespace telvane::WebEngineSetup
