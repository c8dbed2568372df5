#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "TelvaneCore/Shell/LaunchMode.h"
#include "TelvaneCore/Shell/OneShotPoll.h"

extern char** environ;

namespace {

std::map<std::string, std::string> environmentMap() {
    std::map<std::string, std::string> out;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text(*entry);
        auto equals = text.find('=');
        if (equals != std::string::npos) out.emplace(text.substr(0, equals), text.substr(equals + 1));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace telvane;
    const std::vector<std::string> arguments(argv, argv + argc);
    const LaunchMode mode = AppLaunch::mode(arguments, environmentMap());
    switch (mode) {
        case LaunchMode::headless: {
            // No display and no GUI application object: the poll and its text only.
            const std::string text = OneShotPoll::headlessText(Date::now());
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fflush(stdout);
            return 0;
        }
        case LaunchMode::previewIcons:
        case LaunchMode::previewChrome:
        case LaunchMode::previewSettings:
        case LaunchMode::previewPlugins:
            std::printf("%s: preview capture is not available in this build\n",
                        std::string(*AppLaunch::previewFlag(mode)).c_str());
            return 0;
        case LaunchMode::menuBar: break;
    }
    std::fprintf(stderr, "Telvane: the tray application is not part of this build yet; run with --once\n");
    return 1;
}
