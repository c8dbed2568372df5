#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Player/PlaybackFailure.h"

namespace telvane {

// Whether the web engine can start in this run, decided before it starts:
// an engine that cannot start takes the whole program down with it (it
// exits, or aborts), so it is first started in a child process of its own.
// The tray, the alerts and the polls go on without it; a player window
// shows a card that says what to do. The program never turns the engine's
// sandbox off itself.
namespace WebEngineCheck {

enum class Problem {
    runsAsRoot,     // root, with the sandbox on: the engine refuses to start
    noSandbox,      // the system keeps the sandbox from starting
    failedToStart,  // anything else: a missing or broken engine, a crash
};

// The program's run as the engine sees it.
struct Run {
    bool root = false;
    // QTWEBENGINE_DISABLE_SANDBOX and QTWEBENGINE_CHROMIUM_FLAGS, when set.
    std::optional<std::string> disableSandbox;
    std::optional<std::string> chromiumFlags;
    std::vector<std::string> arguments;
};

// What stops the engine before it starts, known without starting it: root
// with the sandbox on (the variable set at all turns it off, as for the
// engine; so does "--no-sandbox" among its flags).
[[nodiscard]] std::optional<Problem> beforeStart(const Run& run);

// The argument that makes the program the check's child: it starts the
// engine, loads a small page and exits with one of these.
inline constexpr std::string_view childArgument = "--check-web-engine";
// The engine reads its own flags from the program's arguments after this one.
inline constexpr std::string_view engineArguments = "--webEngineArgs";
inline constexpr int childStarted = 0;
inline constexpr int childNoModule = 3;
inline constexpr int childRendererDied = 4;
inline constexpr int childTooSlow = 5;
// How long the parent waits for the child (a loaded machine is slow).
inline constexpr double childLimitSeconds = 60;

// The child's arguments (without the program): `childArgument`, then the
// engine's own flags of this run, so that the child starts the engine as
// this run will.
[[nodiscard]] std::vector<std::string> childArguments(const std::vector<std::string>& programArguments);
// Whether a program's arguments (the program first) make it the check's child.
[[nodiscard]] bool isChild(const std::vector<std::string>& programArguments);
// QTWEBENGINE_CHROMIUM_FLAGS as the program sets it to render in software
// (none: it already says so). Once the variable is set the engine drops the
// flags after `engineArguments`, so where the program is the one to set it
// they come along into it.
[[nodiscard]] std::optional<std::string> softwareFlags(const std::optional<std::string>& chromiumFlags,
                                                       const std::vector<std::string>& programArguments);

// How the child ended: its exit code (none when a signal ended it or it ran
// past the limit) and what it wrote.
struct ChildEnd {
    std::optional<int> exitCode;
    bool timedOut = false;
    std::string output;
};
// None: the engine starts.
[[nodiscard]] std::optional<Problem> afterChild(const ChildEnd& end);
// Why the child failed, in a few words: the engine's own last word where it said one.
std::string reason(const ChildEnd& end);

// What a window's card says.
PlaybackFailure failure(Problem problem);
// The one line the program logs.
std::string logLine(Problem problem, std::string_view reason);

}  // namespace WebEngineCheck

}  // namespace telvane
