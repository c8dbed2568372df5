#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "TelvaneCore/Player/PlaybackFailure.h"

class QObject;
class QString;
class QWidget;

namespace telvane {

class WebView;

// The engine's web views come from a module the program loads when the first
// player window opens: a tray that never opens one never maps the engine's
// libraries (some 18 MB resident from the start). Programs that link the
// engine in themselves (tests, benchmarks) register their maker instead.
//
// An engine that cannot start takes the process down with it, so before the
// program first starts it the module's check runs (WebEngineCheck): root
// with the sandbox on is known at once, anything else shows when the engine
// is first started in a child process of its own. Until the check found the
// engine ready no view is made.
namespace WebEngineModule {

struct Made {
    std::unique_ptr<WebView> view;
    QWidget* widget = nullptr;  // owned by the view
};
using Maker = Made (*)();
// Lets the engine take down what the program's views left of it, then runs the function.
using Release = void (*)(std::function<void()>);

inline constexpr const char* fileName = "libtelvane-webengine.so";
// What the module exports; it registers its maker when called.
inline constexpr const char* entryName = "telvaneRegisterWebEngine";

enum class Readiness { unchecked, checking, ready, unavailable };

void registerMaker(Maker maker, Release release = nullptr);
// A maker is registered, or the module beside the program (or in its
// "lib/telvane" folder) loads and registers one; false, logged once, when
// neither works. It does not start the engine.
bool load();

Readiness readiness();
// The program whose child runs the check (the tray program itself, which
// answers WebEngineCheck::childArgument; it is given the engine's own
// arguments of this run); without one the engine counts as ready once root
// is ruled out.
void setCheckProgram(const QString& program);
// Starts the check when none ran yet; its verdict is logged once.
void check();
// While the check is to come or under way: `then` runs on the GUI thread
// once it is done (not when `context` is gone first), and the answer is
// true. Once it is done: false, and `then` does not run.
bool deferUntilChecked(QObject* context, std::function<void()> then);
// What a window that can have no view shows; none while the engine may start.
std::optional<PlaybackFailure> failure();

// A new view; none until the check found the engine ready, or when the
// module cannot be loaded.
Made make();

// At quit, before the event loop ends: once every view is gone the engine
// lets go of the shared profile while it still runs, and `done` runs on a
// later turn; nothing of ours is left for the engine's own clean-up at exit.
// No view is made after it.
void releaseAtQuit(std::function<void()> done);
// How long the release waits at most for pages still open.
inline constexpr int releaseWaitMs = 3000;

// The check's child process (the program run with WebEngineCheck::childArgument):
// starts the engine, loads a small page and exits with the outcome.
int runCheckChild(int argc, char** argv);

}  // namespace WebEngineModule

}  // namespace telvane
