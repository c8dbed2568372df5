#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <cstdlib>
#include <filesystem>

#include <QApplication>
#include <QEvent>
#include <QIcon>

#include "TelvaneCore/Player/MemoryPressure.h"
#include "TelvaneCore/Player/WebEngineCheck.h"
#include "TelvaneCore/Shell/LaunchMode.h"
#include "TelvaneCore/Shell/OneShotPoll.h"
#include "TelvaneCore/Support/AppIdentity.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneUI/Shell/AppController.h"
#include "TelvaneUI/Shell/PreviewCapture.h"
#include "TelvaneUI/Shell/SingleInstance.h"
#include "TelvaneUI/Support/ProcessMemory.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/TelvaneApplication.h"
#include "TelvaneUI/Web/WebEngineModule.h"
#include "TelvaneUI/Web/WebEngineSetup.h"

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

std::optional<std::string_view> variable(const std::map<std::string, std::string>& environment, std::string_view name) {
    const auto found = environment.find(std::string(name));
    return found != environment.end() ? std::optional<std::string_view>(found->second) : std::nullopt;
}

telvane::SiteOrigins siteOrigins(const std::map<std::string, std::string>& environment) {
    return telvane::SiteOrigins::fromVariable(variable(environment, telvane::siteOriginVariable));
}

// Runs the deletions asked for until none is left: the event loop's end runs
// only those asked for before it, and a deletion may ask for more. What is
// left then would outlive the application.
void runDeferredDeletions() {
    class Counter : public QObject {
    public:
        int sent = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::DeferredDelete) ++sent;
            return QObject::eventFilter(watched, event);
        }
    };
    // A guard only: each pass runs what the one before asked for.
    constexpr int passLimit = 100;
    Counter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    for (int pass = 0; pass < passLimit; ++pass) {
        counter.sent = 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (counter.sent == 0) break;
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
}

// The tray application: one controller, wired before the event loop runs.
int runTrayApplication(int argc, char** argv, const std::map<std::string, std::string>& environment) {
    using namespace telvane;
    ProcessMemory::limitArenas();
    // Windows go to absolute places, which X11 allows: on a Wayland desktop
    // the program runs under XWayland unless told otherwise.
    if (!environment.contains("QT_QPA_PLATFORM") && environment.contains("DISPLAY")) {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    WebEngineSetup::prepareProcess(std::vector<std::string>(argv, argv + argc));
    TelvaneApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Telvane"));
    QApplication::setOrganizationName(QStringLiteral("Telvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/telvane.png")));
    // Wayland compositors match the window to the installed desktop entry by this name.
    QGuiApplication::setDesktopFileName(toQString(AppIdentity::desktopEntryName));
    QApplication::setQuitOnLastWindowClosed(false);
    // The engine is first tried in a child of this very program.
    WebEngineModule::setCheckProgram(QCoreApplication::applicationFilePath());

    AppController::Environment setup;
    setup.origins = siteOrigins(environment);
    // An installed copy lives in a "bin" folder; a build folder is not one.
    setup.installedApp =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()).filename() == "bin";
    if (const auto pressure = variable(environment, MemoryPressure::fileVariable); pressure && !pressure->empty())
        setup.memoryPressureFile = std::filesystem::path(*pressure);
    auto controller = AppController::make(std::move(setup));
    std::weak_ptr<AppController> weak = controller;
    if (!SingleInstance::claim(
            QDBusConnection::sessionBus(),
            [weak] {
                if (auto running = weak.lock()) running->applicationShouldHandleReopen();
            },
            &app)) {
        return 0;
    }
    controller->start();
    const int status = QApplication::exec();
    TelLog::app().notice("quit: event loop ended");
    runDeferredDeletions();
    controller.reset();
    runDeferredDeletions();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace telvane;
    const std::vector<std::string> arguments(argv, argv + argc);
    // The program's own child that tries the web engine before the program starts it.
    if (WebEngineCheck::isChild(arguments)) {
        return WebEngineModule::runCheckChild(argc, argv);
    }
    const auto environment = environmentMap();
    const LaunchMode mode = AppLaunch::mode(arguments, environment);
    switch (mode) {
        case LaunchMode::headless: {
            // No display and no GUI application object: the poll and its text only.
            const auto run =
                OneShotPoll::headless(Date::now(), siteOrigins(environment),
                                      OneShotPoll::deadline(variable(environment, OneShotPoll::deadlineVariable)));
            std::fwrite(run.text.data(), 1, run.text.size(), stdout);
            std::fflush(stdout);
            for (const auto& line : run.errors) std::fprintf(stderr, "%s\n", line.c_str());
            return run.exitCode;
        }
        case LaunchMode::previewIcons:
        case LaunchMode::previewChrome:
        case LaunchMode::previewSettings:
        case LaunchMode::previewPlugins: return PreviewCapture::run(mode, argc, argv);
        case LaunchMode::menuBar: break;
    }
    return runTrayApplication(argc, argv, environment);
}
