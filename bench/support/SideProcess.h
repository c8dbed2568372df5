#pragma once

// The process of one side of a web-engine benchmark: the engine set up as the
// application sets it up before any thread starts, the side run under a
// QApplication, and its figures written to the report pipe; and the folders
// of caches, data and settings each side keeps apart.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <QApplication>

#include "OwnProcess.h"
#include "TelvaneUI/Support/ProcessMemory.h"
#include "TelvaneUI/Web/WebEngineSetup.h"

namespace telvane::bench {

// `Report` has `runSeconds` and a text field `error`.
template <class Report>
int runSideAndReport(int reportPipe, char** argv, const std::function<std::string(Report&)>& run) {
    ProcessMemory::limitArenas();
    WebEngineSetup::prepareProcess();
    Report f;
    {
        int one = 1;
        QApplication app(one, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        const auto start = std::chrono::steady_clock::now();
        const std::string error = run(f);
        if (!error.empty()) std::snprintf(f.error, sizeof f.error, "%s", error.c_str());
        f.runSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return sendReport(reportPipe, f) ? 0 : 1;
}

// The XDG folders of the processes started from now on, under `home`/`side`.
inline void useSideFolders(const std::filesystem::path& home, std::string_view side) {
    for (const char* name : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
        const auto folder = home / side / std::string(name).substr(4);
        std::filesystem::create_directories(folder);
        ::setenv(name, folder.c_str(), 1);
    }
}

}  // namespace telvane::bench
