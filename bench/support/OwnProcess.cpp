/*
 * Runs this program afresh as a child process and carries a fixed-size report back to the parent
 * over a pipe. The parent calls runSelf, which makes a close-on-exec pipe, forks, and re-executes
 * the program with a flag naming a duplicate of the pipe's write end; it then reads until
 * end-of-file and reaps the child. The child calls reportPipe once before starting any process of
 * its own, and later calls sendReport exactly once, which writes and closes the pipe so the
 * parent's read ends.
 */
#include "OwnProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace telvane::bench {

namespace {

// The value is the child's file descriptor number, as in "--report-fd=5".
constexpr std::string_view reportFlag = "--report-fd=";

}  // namespace

// Matches by prefix and skips argv[0], so the first argument starting with `flag` wins here.
std::optional<std::string> flagValue(int argc, char** argv, std::string_view flag) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with(flag)) return std::string(arg.substr(flag.size()));
    }
    return std::nullopt;
}

// Each match is removed by shifting the later pointers down one; `--i` rechecks the slot that now
// holds the next argument, so back-to-back matches are all taken out and `value` ends as the last
// one.
std::optional<std::string> takeFlagValue(int& argc, char** argv, std::string_view flag) {
    std::optional<std::string> value;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!arg.starts_with(flag)) continue;
        value = std::string(arg.substr(flag.size()));
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    return value;
}

std::string runSelf(const std::vector<std::string>& args) {
    int pipeFds[2];
    // Both ends are close-on-exec, so across the exec only the duplicated write end survives.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) std::abort();
    // Flushing before the fork keeps buffered stdio output from being written twice, once by each
    // process.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) std::abort();
    if (child == 0) {
        // Only the report's end stays open across the exec.
        const int reportFd = ::dup(pipeFds[1]);
        std::vector<std::string> all = args;
        all.push_back(std::string(reportFlag) + std::to_string(reportFd));
        char self[] = "/proc/self/exe";
        std::vector<char*> argv{self};
        for (auto& arg : all) argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(self, argv.data());
        // Reached only when execv fails; _Exit skips atexit handlers and the flushing of stdio
        // buffers copied from the parent.
        std::_Exit(127);
    }
    ::close(pipeFds[1]);
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // A read error other than EINTR ends the loop like end-of-file, keeping what was read so
        // far.
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    // Reaps the child so it does not linger as a zombie; its exit status is not looked at.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return bytes;
}

int reportPipe(int argc, char** argv) {
    // Without the flag, "-1" is parsed and -1 returned.
    const int fd = std::atoi(flagValue(argc, argv, reportFlag).value_or("-1").c_str());
    // Close-on-exec keeps the pipe out of programs this process starts, which would otherwise hold
    // it open and delay the parent's end-of-file until they exit.
    if (fd >= 0) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
}

bool sendReport(int fd, const void* report, std::size_t size) {
    if (fd < 0) return false;
    // One write; a short write counts as a failure, and the descriptor is closed either way.
    const bool sent = ::write(fd, report, size) == static_cast<ssize_t>(size);
    ::close(fd);
    return sent;
}

}  // namespace telvane::bench
