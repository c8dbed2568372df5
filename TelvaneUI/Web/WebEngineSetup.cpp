#include "TelvaneUI/Web/WebEngineSetup.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "TelvaneCore/Player/WebEngineCheck.h"

namespace telvane::WebEngineSetup {

bool gpuAnswers() {
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->path().filename().string().starts_with("renderD")) continue;
        const int fd = ::open(it->path().c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return false;
}

void prepareProcess(const std::vector<std::string>& arguments) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (gpuAnswers()) return;
    // Without a GPU the engine composites in software and the panel draws in
    // software, so Qt's GLX would only load Mesa's software rasteriser: tens of
    // megabytes for nothing, and memory that Mesa leaves behind when it is
    // unloaded at exit. A choice the user made stands.
    ::setenv("QT_XCB_GL_INTEGRATION", "none", 0);
    constexpr const char* variable = "QTWEBENGINE_CHROMIUM_FLAGS";
    const char* set = std::getenv(variable);
    const auto flags = WebEngineCheck::softwareFlags(set ? std::optional<std::string>(set) : std::nullopt, arguments);
    if (flags) ::setenv(variable, flags->c_str(), 1);
}

}  // namespace telvane::WebEngineSetup
