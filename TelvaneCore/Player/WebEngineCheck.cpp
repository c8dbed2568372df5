/*
 * Decides whether the web engine can start and explains why not. beforeStart settles the
 * root-with-sandbox case from the run's settings alone. childArguments and isChild set up a child
 * run that really starts the engine, and afterChild and reason read how that child ended. The
 * resulting Problem maps to a window card through failure and to one log line through logLine.
 * softwareFlags builds the flags variable for software rendering and carries the engine's own
 * flags into it.
 */
#include "TelvaneCore/Player/WebEngineCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "TelvaneCore/Support/Text.h"

namespace telvane::WebEngineCheck {

namespace {

constexpr std::string_view noSandboxFlag = "--no-sandbox";
// The engine's own words when it stops (Chromium's, on Linux).
constexpr std::string_view rootWords = "Running as root without --no-sandbox";
// Any one of these substrings in the engine's output counts as a sandbox problem.
constexpr std::array<std::string_view, 3> sandboxWords{"No usable sandbox", "Failed to move to new namespace",
                                                       "zygote_host_impl_linux"};

// Matches only a whole flag: it must be preceded by the start or a space, and followed by the end,
// a space or '='. For example, "--no-sandbox=1" matches but "--no-sandboxes" does not. The search
// resumes one past each hit, so a partial match does not hide a later whole one.
bool hasFlag(std::string_view flags, std::string_view flag) {
    for (std::size_t at = flags.find(flag); at != std::string_view::npos; at = flags.find(flag, at + 1)) {
        const bool starts = at == 0 || flags[at - 1] == ' ';
        const std::size_t end = at + flag.size();
        const bool ends = end == flags.size() || flags[end] == ' ' || flags[end] == '=';
        if (starts && ends) return true;
    }
    return false;
}

// The engine's own flags among a program's arguments: those after `engineArguments`.
std::span<const std::string> engineFlags(const std::vector<std::string>& arguments) {
    // Only the first marker counts. Everything after it, without the marker itself, is the
    // engine's, and no marker gives an empty span.
    const auto marker = std::find(arguments.begin(), arguments.end(), engineArguments);
    if (marker == arguments.end()) return {};
    return {marker + 1, arguments.end()};
}

bool sandboxOff(const Run& run) {
    // The variable set to anything, even empty text, counts as the sandbox being off.
    if (run.disableSandbox) return true;
    if (run.chromiumFlags && hasFlag(*run.chromiumFlags, noSandboxFlag)) return true;
    const auto flags = engineFlags(run.arguments);
    // Among the program's arguments only an exact "--no-sandbox" counts, unlike the variable,
    // where "--no-sandbox=..." also matches.
    return std::ranges::find(flags, noSandboxFlag) != flags.end();
}

// The problem the engine's own words name, where they name one.
std::optional<Problem> namedIn(std::string_view text) {
    // The root words are checked first, so output that holds both kinds of words names runsAsRoot.
    if (text.find(rootWords) != std::string_view::npos) return Problem::runsAsRoot;
    for (const auto words : sandboxWords) {
        if (text.find(words) != std::string_view::npos) return Problem::noSandbox;
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> childArguments(const std::vector<std::string>& programArguments) {
    // The marker is added only when flags follow it; "prog --webEngineArgs" with nothing after
    // gives just the child argument.
    std::vector<std::string> out{std::string(childArgument)};
    if (const auto flags = engineFlags(programArguments); !flags.empty()) {
        out.emplace_back(engineArguments);
        out.insert(out.end(), flags.begin(), flags.end());
    }
    return out;
}

bool isChild(const std::vector<std::string>& programArguments) {
    // Index 0 is the program, so the child argument must be exactly the first argument.
    return programArguments.size() >= 2 && programArguments[1] == childArgument;
}

std::optional<std::string> softwareFlags(const std::optional<std::string>& chromiumFlags,
                                         const std::vector<std::string>& programArguments) {
    constexpr std::string_view software = "--disable-gpu";
    // A flags variable that already holds "--disable-gpu" as a whole flag needs no change.
    if (chromiumFlags && hasFlag(*chromiumFlags, software)) return std::nullopt;
    // A variable of the user's own already made the engine drop the arguments.
    if (chromiumFlags)
        return chromiumFlags->empty() ? std::string(software) : *chromiumFlags + " " + std::string(software);
    // With no variable, the engine's flags follow the software flag. Ones holding a space or tab
    // are quoted: "--lang=en GB" becomes "--disable-gpu \"--lang=en GB\"".
    std::string flags(software);
    for (const std::string& flag : engineFlags(programArguments)) {
        const bool spaced = flag.find_first_of(" \t") != std::string::npos;
        flags += spaced ? " \"" + flag + "\"" : " " + flag;
    }
    return flags;
}

std::optional<Problem> beforeStart(const Run& run) {
    // Only root with the sandbox on is known in advance; any other run passes here.
    if (run.root && !sandboxOff(run)) return Problem::runsAsRoot;
    return std::nullopt;
}

std::optional<Problem> afterChild(const ChildEnd& end) {
    // Success needs both no timeout and exit code 0. An end by a signal has no exit code and so
    // counts as a failure, named from the output or else failedToStart.
    if (!end.timedOut && end.exitCode == childStarted) return std::nullopt;
    return namedIn(end.output).value_or(Problem::failedToStart);
}

std::string reason(const ChildEnd& end) {
    // A timeout is reported first and its output is ignored; {:g} prints the 60-second limit as
    // "60".
    if (end.timedOut) return fmt::format("it did not start within {:g}s", childLimitSeconds);
    if (end.exitCode == childNoModule) return "its module could not be loaded";
    if (end.exitCode == childRendererDied) return "its first page's renderer died";
    if (end.exitCode == childTooSlow) return "its first page did not load";
    // The engine's own line that names what stopped it, else its last lines.
    std::vector<std::string> last;
    // Scans the output line by line, trimming each line and skipping blank ones.
    std::string_view rest = end.output;
    while (!rest.empty()) {
        const std::size_t cut = rest.find('\n');
        std::string line = text::trimmed(rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        if (line.empty()) continue;
        // Lines are cut to 300 characters before matching, so words past that point in a line are
        // not seen.
        line.resize(std::min<std::size_t>(line.size(), 300));
        // The first line that names a problem is returned at once.
        if (namedIn(line)) return line;
        last.push_back(std::move(line));
        // Only the last three non-empty lines are kept; lines a, b, c and d give "b / c / d".
        if (last.size() > 3) last.erase(last.begin());
    }
    if (!last.empty()) {
        std::string joined = last.front();
        for (std::size_t i = 1; i < last.size(); ++i) joined += " / " + last[i];
        return joined;
    }
    // Empty output with an exit code reports the status, and empty output with no exit code
    // reports a crash.
    return end.exitCode ? fmt::format("it exited with status {}", *end.exitCode) : "it crashed";
}

PlaybackFailure failure(Problem problem) {
    switch (problem) {
        case Problem::runsAsRoot: return PlaybackFailure::engineAsRoot;
        case Problem::noSandbox: return PlaybackFailure::engineSandbox;
        case Problem::failedToStart: return PlaybackFailure::engineFailed;
    }
    // An out-of-range value gets the generic engine failure.
    return PlaybackFailure::engineFailed;
}

// Joins the problem's advice with the child's reason into the single logged line.
std::string logLine(Problem problem, std::string_view why) {
    std::string_view what;
    switch (problem) {
        case Problem::runsAsRoot:
            what =
                "the program runs as root with the engine's sandbox on (run it as a user, or set "
                "QTWEBENGINE_DISABLE_SANDBOX=1 to run pages without the sandbox)";
            break;
        case Problem::noSandbox:
            what =
                "the system keeps the engine's sandbox from starting (allow unprivileged user namespaces, or set "
                "QTWEBENGINE_DISABLE_SANDBOX=1 to run pages without the sandbox)";
            break;
        case Problem::failedToStart: what = "the engine did not start"; break;
    }
    return fmt::format(
        "web engine: cannot start: {}: {}; player windows show what to do, the tray, the alerts and the polls go on",
        what, why);
}

}  // namespace telvane::WebEngineCheck
