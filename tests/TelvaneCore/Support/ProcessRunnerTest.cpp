/*
 * Tests a helper that starts a program with given arguments, environment and folder, waits for it,
 * and reports its output, exit status and signal. Standard output and error are read at the same
 * time. They are collected into the outcome, or passed chunk by chunk to callbacks when those are
 * set. A stop token cancels the run: the child and what it started are ended, with a kill after
 * `killGrace` when the child ignores the first signal. `findInPath` resolves a bare program name
 * against a colon-separated search list.
 */
#include "TelvaneCore/Support/ProcessRunner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

#include "tests/TestSupport.h"

namespace telvane {
namespace {

// Runs `script` through /bin/sh -c, so each test can state the child's behaviour as one shell
// line.
ProcessRunner::Request shell(std::string script) {
    ProcessRunner::Request request;
    request.program = "/bin/sh";
    request.arguments = {"-c", std::move(script)};
    return request;
}

TEST(ProcessRunner, CollectsBothStreamsAndTheStatus) {
    struct Case {
        std::string script;
        std::string out, err;
        int status;
        std::optional<int> signal;
    };
    // A shell killed by a signal is reported with status 128 plus the signal number, e.g. 137 for
    // SIGKILL (9), and with the signal itself.
    const std::vector<Case> cases = {
        {"printf 'a\\nb\\n'", "a\nb\n", "", 0, std::nullopt},
        {"printf out; printf err >&2; exit 3", "out", "err", 3, std::nullopt},
        {"kill -KILL $$", "", "", 128 + SIGKILL, SIGKILL},
        // Standard input is empty, never the parent's terminal.
        {"cat; echo done", "done\n", "", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        auto outcome = ProcessRunner::run(shell(c.script));
        ASSERT_TRUE(outcome) << c.script;
        EXPECT_EQ(outcome->out, c.out) << c.script;
        EXPECT_EQ(outcome->err, c.err) << c.script;
        EXPECT_EQ(outcome->status, c.status) << c.script;
        EXPECT_EQ(outcome->signal, c.signal) << c.script;
        EXPECT_FALSE(outcome->cancelled);
    }
}

// A child that fills standard error before writing standard output stalls a
// reader that drains one pipe after the other.
TEST(ProcessRunner, DrainsBothPipesAtOnce) {
    // Each pipe gets 1 MiB, more than a pipe buffers without a reader, so the run finishes only if
    // both pipes are drained together. "end\n" adds 4 bytes to standard output.
    auto outcome = ProcessRunner::run(shell("head -c 1048576 /dev/zero >&2; head -c 1048576 /dev/zero; echo end"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->err.size(), 1048576u);
    EXPECT_EQ(outcome->out.size(), 1048576u + 4);
    EXPECT_TRUE(outcome->succeeded());
}

TEST(ProcessRunner, StreamsChunksToCallbacksInsteadOfCollecting) {
    auto request = shell("echo one; echo two >&2; echo three");
    std::string out, err;
    request.onStdout = [&](std::string_view chunk) { out += chunk; };
    request.onStderr = [&](std::string_view chunk) { err += chunk; };
    // When a callback is set for a stream, its bytes go only to the callback, and the matching
    // outcome field stays empty.
    auto outcome = ProcessRunner::run(request);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(out, "one\nthree\n");
    EXPECT_EQ(err, "two\n");
    EXPECT_TRUE(outcome->out.empty());
    EXPECT_TRUE(outcome->err.empty());
}

TEST(ProcessRunner, PassesExactlyTheGivenEnvironmentAndFolder) {
    test::TempDir dir;
    auto request = shell("env | sort; pwd");
    request.program = "/bin/sh";
    // The map replaces the parent's environment entirely, so PATH, which the map does not set,
    // must be absent.
    request.environment = std::map<std::string, std::string>{{"HOME", "/h"}, {"LC_ALL", "C.UTF-8"}};
    request.workingDirectory = dir.path();
    auto outcome = ProcessRunner::run(request);
    ASSERT_TRUE(outcome);
    // sh adds PWD (and may add SHLVL) of its own; nothing of ours leaks in.
    EXPECT_NE(outcome->out.find("HOME=/h\n"), std::string::npos);
    EXPECT_NE(outcome->out.find("LC_ALL=C.UTF-8\n"), std::string::npos);
    EXPECT_EQ(outcome->out.find("PATH="), std::string::npos);
    // Matched against the canonical path, so a temporary folder reached through a symbolic link
    // still compares equal.
    EXPECT_NE(outcome->out.find(fs::canonical(dir.path()).string() + "\n"), std::string::npos);
}

TEST(ProcessRunner, AProgramThatCannotStartIsAnErrorNamingIt) {
    ProcessRunner::Request request;
    request.program = "/nonexistent/tool";
    auto outcome = ProcessRunner::run(request);
    ASSERT_FALSE(outcome);
    // The error names the program, then gives the system's message for the failed start.
    EXPECT_EQ(outcome.error().description, "/nonexistent/tool: No such file or directory");
}

// Whether a process is still running (a zombie waiting for its reaper is not).
bool running(pid_t pid) {
    // /proc/<pid>/stat holds the pid, the command name in parentheses, then a space and the state
    // letter. A missing file means the process is gone.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return false;
    // The last ')' is searched for, since the command name may itself contain one. The state
    // letter sits two bytes after it, and 'Z' marks a zombie.
    auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// The stop token ends the child and what it started, and the run returns.
TEST(ProcessRunner, AStopRequestEndsTheChildAndItsChildren) {
    test::TempDir dir;
    fs::path pidFile = dir / "grandchild.pid";
    // The shell starts a background sleep, writes its pid to the file and waits. Ending the shell
    // alone would therefore leave the sleep running.
    auto request = shell("sleep 30 & echo $! > '" + pidFile.string() + "'; wait");
    request.killGrace = std::chrono::milliseconds(200);
    std::stop_source stop;
    std::jthread stopper([&] {
        // The stop is requested only once the pid file has content, so the grandchild exists when
        // the run is cancelled.
        while (!fs::exists(pidFile) || test::readFile(pidFile).empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        stop.request_stop();
    });
    auto outcome = ProcessRunner::run(request, stop.get_token());
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->cancelled);
    EXPECT_FALSE(outcome->succeeded());
    EXPECT_TRUE(outcome->signal.has_value());
    auto grandchild = static_cast<pid_t>(std::stoi(test::readFile(pidFile)));
    // The signal is sent before the run returns; give the kernel a moment to deliver it.
    for (int i = 0; i < 250 && running(grandchild); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(running(grandchild)) << "the background child outlived the stop";
}

TEST(ProcessRunner, AChildThatIgnoresTermIsKilledAfterTheGrace) {
    // With TERM ignored, the child outlives the first signal. Only the kill after the 100 ms grace
    // ends it, so the outcome reports SIGKILL.
    auto request = shell("trap '' TERM; echo ready; sleep 30");
    request.killGrace = std::chrono::milliseconds(100);
    std::stop_source stop;
    // Stopped only once the trap is set, as the child says.
    request.onStdout = [&](std::string_view) { stop.request_stop(); };
    auto outcome = ProcessRunner::run(request, stop.get_token());
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->cancelled);
    EXPECT_EQ(outcome->signal, SIGKILL);
}

TEST(ProcessRunner, FindsOnlyExecutableFilesInPathOrder) {
    test::TempDir a, b;
    auto write = [](const fs::path& p, mode_t mode) {
        test::writeFile(p, "#!/bin/sh\n");
        ::chmod(p.c_str(), mode);
    };
    write(a / "tool", 0644);  // not executable: skipped
    write(b / "tool", 0755);
    fs::create_directory(a / "dir");
    // The empty entry between the two colons sits between `a` and `b`. `a` is searched first, but
    // its tool is not executable, so the one in `b` is found.
    std::string path = a.path().string() + "::" + b.path().string();
    EXPECT_EQ(ProcessRunner::findInPath("tool", path), b / "tool");
    // A directory is no match even though it carries execute bits, and a name containing a slash
    // is not searched for in the list.
    EXPECT_EQ(ProcessRunner::findInPath("dir", path), std::nullopt);
    EXPECT_EQ(ProcessRunner::findInPath("missing", path), std::nullopt);
    EXPECT_EQ(ProcessRunner::findInPath("a/tool", path), std::nullopt);
}

}  // namespace
}  // namespace telvane
