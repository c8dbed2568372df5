// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Web/WebEngineModule.h"

#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <cstdlib>
#include <vector>

#include "TelvaneCore/Player/WebEngineCheck.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Web/WebEngineSetup.h"
#include "TelvaneUI/Web/WebView.h"

namespace telvane::WebEngineModule {

namespace {

// What the child may write that the parent keeps: the engine's last words.
constexpr qint64 childOutputKept = 64 * 1024;
// How long the check child waits for its test page before it exits as too slow.
constexpr int childPageLimitMs = 45000;

// The QPointer goes null when `context` is destroyed, so its `then` is skipped.
struct Waiter {
    QPointer<QObject> context;
    std::function<void()> then;
};

// Process-wide verdict, waiters and check program; `state()` holds the only instance.
struct CheckState {
    Readiness readiness = Readiness::unchecked;
    std::optional<WebEngineCheck::Problem> problem;
    std::vector<Waiter> waiters;
    QString program;
};

CheckState& state() {
    static CheckState checked;
    return checked;
}

Maker& registered() {
    static Maker maker = nullptr;
    return maker;
}

Release& registeredRelease() {
    static Release release = nullptr;
    return release;
}

// The program's own folder is searched first, then `../lib/telvane` relative to it.
QStringList moduleCandidates() {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    return {programFolder.filePath(QString::fromLatin1(fileName)),
            programFolder.filePath(QStringLiteral("../lib/telvane/") + QString::fromLatin1(fileName))};
}

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Records the verdict, logs it once and runs the waiters. `exchange` empties the list before the
// loop, so a waiter that defers again does not change the list while it is being walked.
void decide(std::optional<WebEngineCheck::Problem> problem, const std::string& why) {
    CheckState& checked = state();
    checked.problem = problem;
    checked.readiness = problem ? Readiness::unavailable : Readiness::ready;
    if (problem) {
        TelLog::player().fault("{}", WebEngineCheck::logLine(*problem, why));
    } else {
        TelLog::player().info("web engine: it starts");
    }
    for (Waiter& waiter : std::exchange(checked.waiters, {})) {
        if (waiter.context && waiter.then) waiter.then();
    }
}

// The engine started in a child process of its own: whatever it does there,
// the program goes on.
void runChild(const QString& program, const std::vector<std::string>& arguments) {
    auto* child = new QProcess(QCoreApplication::instance());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With the offscreen platform, the child needs no display and opens no window.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child->setProcessEnvironment(environment);
    child->setProcessChannelMode(QProcess::MergedChannels);
    auto output = std::make_shared<QByteArray>();
    auto timedOut = std::make_shared<bool>(false);
    // Only the last 64 KiB are kept: after 70 KiB of output, the first 6 KiB are dropped.
    QObject::connect(child, &QProcess::readyRead, child, [child, output] {
        output->append(child->readAll());
        if (output->size() > childOutputKept) output->remove(0, output->size() - childOutputKept);
    });
    auto* limit = new QTimer(child);
    limit->setSingleShot(true);
    // `timedOut` is set before the kill, so the finished handler reports a time-out instead of an
    // exit code.
    QObject::connect(limit, &QTimer::timeout, child, [child, timedOut] {
        *timedOut = true;
        child->kill();
    });
    const auto ended = [child, output, timedOut, limit] {
        limit->stop();
        output->append(child->readAll());
        WebEngineCheck::ChildEnd end;
        // The exit code is taken only from a normal exit that did not time out; after a crash or a
        // kill it stays unset.
        if (!*timedOut && child->exitStatus() == QProcess::NormalExit) end.exitCode = child->exitCode();
        end.timedOut = *timedOut;
        end.output = output->toStdString();
        child->deleteLater();
        decide(WebEngineCheck::afterChild(end), WebEngineCheck::reason(end));
    };
    QObject::connect(child, &QProcess::finished, child, ended);
    // Only FailedToStart is handled here, because after a failed start no `finished` signal comes;
    // a crash is followed by `finished` anyway.
    QObject::connect(child, &QProcess::errorOccurred, child, [child, ended](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) ended();
    });
    // The limit starts before the process, so it also covers a start that hangs.
    limit->start(static_cast<int>(WebEngineCheck::childLimitSeconds * 1000));
    QStringList childArguments;
    for (const std::string& argument : WebEngineCheck::childArguments(arguments)) childArguments << toQString(argument);
    child->start(program, childArguments);
}

}  // namespace

// Registering a null maker leaves the readiness as it was.
void registerMaker(Maker maker, Release release) {
    registered() = maker;
    registeredRelease() = release;
    // A program that links the engine in is its own check.
    if (maker) state().readiness = Readiness::ready;
}

// `tried` makes the search and its fault log happen once; a later call returns false without
// searching again, unless a maker was registered since.
bool load() {
    if (registered()) return true;
    static bool tried = false;
    if (tried) return false;
    tried = true;
    QStringList reasons;
    for (const QString& path : moduleCandidates()) {
        if (!QFileInfo::exists(path)) continue;
        // The module stays loaded for the life of the process.
        QLibrary module(path);
        module.setLoadHints(QLibrary::ExportExternalSymbolsHint);
        using Entry = void (*)();
        // The entry point must call registerMaker; when it runs but registers nothing, the loop
        // goes on to the next path.
        if (auto entry = reinterpret_cast<Entry>(module.resolve(entryName))) {
            entry();
            if (registered()) {
                TelLog::player().info("web engine loaded from {}", toStdString(path));
                return true;
            }
        }
        reasons << module.errorString();
    }
    TelLog::player().fault(
        "the web engine module {} could not be loaded ({}): player windows cannot open; reinstall "
        "the package or rebuild so that it sits beside the program",
        fileName, reasons.isEmpty() ? std::string("not found") : toStdString(reasons.join("; ")));
    return false;
}

Readiness readiness() { return state().readiness; }

void setCheckProgram(const QString& program) { state().program = program; }

// Only an unchecked state starts a check; `checking` keeps a second call from starting another
// child. A real or effective user id of 0 counts as root.
void check() {
    CheckState& checked = state();
    if (checked.readiness != Readiness::unchecked) return;
    checked.readiness = Readiness::checking;
    WebEngineCheck::Run run;
    run.root = ::getuid() == 0 || ::geteuid() == 0;
    run.disableSandbox = variable("QTWEBENGINE_DISABLE_SANDBOX");
    run.chromiumFlags = variable("QTWEBENGINE_CHROMIUM_FLAGS");
    for (const QString& argument : QCoreApplication::arguments()) run.arguments.push_back(toStdString(argument));
    const auto problem = WebEngineCheck::beforeStart(run);
    // With no check program and no problem, the deferred verdict is `ready`.
    if (problem || checked.program.isEmpty()) {
        // Later, as the child's verdict would come: the callers wait the same way.
        QTimer::singleShot(0, QCoreApplication::instance(), [problem] { decide(problem, "known before it started"); });
        return;
    }
    runChild(checked.program, run.arguments);
}

// Queues the waiter, then starts the check if none has started yet.
bool deferUntilChecked(QObject* context, std::function<void()> then) {
    CheckState& checked = state();
    if (checked.readiness == Readiness::ready || checked.readiness == Readiness::unavailable) return false;
    checked.waiters.push_back({context, std::move(then)});
    check();
    return true;
}

// An engine that is ready but whose module fails to load shows `engineFailed`; while unchecked or
// checking, there is no failure.
std::optional<PlaybackFailure> failure() {
    const CheckState& checked = state();
    if (checked.readiness == Readiness::unavailable && checked.problem)
        return WebEngineCheck::failure(*checked.problem);
    if (checked.readiness == Readiness::ready && !load()) return PlaybackFailure::engineFailed;
    return std::nullopt;
}

// Until the check found the engine ready, this starts the check and returns an empty Made with a
// null view.
Made make() {
    if (state().readiness != Readiness::ready) {
        check();
        return {};
    }
    if (!load()) return {};
    return registered()();
}

void releaseAtQuit(std::function<void()> done) {
    // An engine never loaded holds nothing.
    if (Release release = registeredRelease()) {
        release(std::move(done));
    } else {
        // The callback still runs on a later turn, as a real release would.
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(done));
    }
}

// Every outcome ends in `_Exit`, so no destructor or engine clean-up runs in the child.
int runCheckChild(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    WebEngineSetup::prepareProcess(std::vector<std::string>(argv, argv + argc));
    QApplication app(argc, argv);
    // Both a module that does not load and a maker that makes no view exit with `childNoModule`.
    if (!load()) std::_Exit(WebEngineCheck::childNoModule);
    Made made = registered()();
    if (!made.view) std::_Exit(WebEngineCheck::childNoModule);
    // Exits at once: nothing of the engine needs tearing down in this process.
    QObject::connect(made.view.get(), &WebView::loadFinished, [](bool succeeded) {
        std::_Exit(succeeded ? WebEngineCheck::childStarted : WebEngineCheck::childTooSlow);
    });
    QObject::connect(made.view.get(), &WebView::renderProcessGone,
                     [] { std::_Exit(WebEngineCheck::childRendererDied); });
    // Past the page limit, the child reports `childTooSlow`, the same code as a failed load.
    QTimer::singleShot(childPageLimitMs, [] { std::_Exit(WebEngineCheck::childTooSlow); });
    made.view->loadHtml(QStringLiteral("<!doctype html><p>engine</p>"), QUrl());
    return QApplication::exec();
}

}  // namespace telvane::WebEngineModule
