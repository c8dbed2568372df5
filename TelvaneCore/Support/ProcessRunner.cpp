/*
 * Runs one child process through posix_spawn and collects what it writes. Standard input comes
 * from /dev/null, and standard output and error go to two close-on-exec pipes. The child runs in a
 * process group of its own with SIGPIPE, SIGINT and SIGTERM at their defaults. A single poll loop
 * reads both pipes and an eventfd that the stop callback writes to. On a stop, the loop sends
 * SIGTERM to the group and then SIGKILL after killGrace. Once the pipes are drained the child is
 * reaped, and its wait status becomes the outcome's status and signal.
 */
#include "TelvaneCore/Support/ProcessRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <mutex>

extern char** environ;

namespace telvane {

namespace {

// Owns one descriptor, where -1 means none. It cannot be copied, so two owners never close the
// same descriptor.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    void reset() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

struct Pipe {
    Fd read, write;
};

// With O_CLOEXEC no pipe end leaks into the child; only the copies that dup2 places at descriptors
// 1 and 2 survive the exec.
Result<void> makePipe(Pipe& p) {
    std::array<int, 2> fds{};
    if (::pipe2(fds.data(), O_CLOEXEC) != 0) return std::unexpected(Error::system("pipe", errno));
    p.read.fd = fds[0];
    p.write.fd = fds[1];
    return {};
}

struct SpawnSetup {
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

// A child ended by signal 15 gives 143 and sets `signal`. Any other wait status gives 1.
int statusOf(int waitStatus, std::optional<int>& signal) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) {
        signal = WTERMSIG(waitStatus);
        return 128 + *signal;
    }
    return 1;
}

}  // namespace

Result<ProcessRunner::Outcome> ProcessRunner::run(const Request& request, std::stop_token stop) {
    Pipe out, err;
    if (auto r = makePipe(out); !r) return std::unexpected(r.error());
    if (auto r = makePipe(err); !r) return std::unexpected(r.error());
    // Lets the stop callback, which may run on another thread, wake the poll below.
    Fd wake{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
    if (wake.fd < 0) return std::unexpected(Error::system("eventfd", errno));

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, out.write.fd, 1);
    posix_spawn_file_actions_adddup2(&setup.actions, err.write.fd, 2);
    if (request.workingDirectory)
        posix_spawn_file_actions_addchdir_np(&setup.actions, request.workingDirectory->c_str());
    sigset_t noSignals, defaults;
    sigemptyset(&noSignals);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    // An empty mask and default actions mean that signals the parent blocks or ignores stay in
    // force for the child only through the group.
    posix_spawnattr_setsigmask(&setup.attributes, &noSignals);
    posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
    // Process group 0 makes the child lead a new group whose id is its pid, so kill(-pid, …)
    // reaches the child and every descendant that stays in the group.
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    posix_spawnattr_setflags(
        &setup.attributes, static_cast<short>(POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));

    // The strings are kept alive in argumentTexts because argv holds raw pointers into them until
    // posix_spawn returns.
    std::string programText = request.program.string();
    std::vector<std::string> argumentTexts;
    argumentTexts.push_back(programText);
    argumentTexts.insert(argumentTexts.end(), request.arguments.begin(), request.arguments.end());
    std::vector<char*> argv;
    for (auto& a : argumentTexts) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> environmentTexts;
    std::vector<char*> envp;
    char** environment = environ;
    if (request.environment) {
        for (const auto& [name, value] : *request.environment) environmentTexts.push_back(name + "=" + value);
        for (auto& e : environmentTexts) envp.push_back(e.data());
        envp.push_back(nullptr);
        environment = envp.data();
    }

    pid_t pid = 0;
    int spawned = ::posix_spawn(&pid, programText.c_str(), &setup.actions, &setup.attributes, argv.data(), environment);
    if (spawned != 0) return std::unexpected(Error::system(programText, spawned));
    // The parent's write ends must close, or the read ends would never see end-of-file while the
    // parent still holds a writer.
    out.write.reset();
    err.write.reset();

    // This is declared after `wake`, so it is destroyed first and never writes to a closed
    // eventfd. If a stop was already requested, the callback runs right away.
    std::stop_callback onStop(stop, [&wake] {
        std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(wake.fd, &one, sizeof one);
    });

    Outcome outcome;
    std::array<char, 65536> buffer{};
    // Returns false at end-of-file or on a read error, which marks that pipe closed. EINTR and
    // EAGAIN leave the pipe open.
    auto deliver = [&](int fd, bool isOut) -> bool {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
        if (n <= 0) return false;
        std::string_view chunk(buffer.data(), static_cast<std::size_t>(n));
        const auto& sink = isOut ? request.onStdout : request.onStderr;
        if (sink)
            sink(chunk);
        else
            (isOut ? outcome.out : outcome.err).append(chunk);
        return true;
    };

    using Clock = std::chrono::steady_clock;
    // When the SIGKILL is due after a stop; max() while none is.
    Clock::time_point killAt = Clock::time_point::max();
    bool outOpen = true, errOpen = true, exited = false;
    int waitStatus = 0;
    while (outOpen || errOpen) {
        // Poll skips entries whose descriptor is -1, so a closed pipe drops out of the set.
        std::array<pollfd, 3> fds{
            {{outOpen ? out.read.fd : -1, POLLIN, 0}, {errOpen ? err.read.fd : -1, POLLIN, 0}, {wake.fd, POLLIN, 0}}};
        // Once the child is gone, only what is already in the pipes is read:
        // a grandchild holding them open must not keep the run alive.
        int timeout = exited ? 0 : 200;
        // The 200 ms timeout lets the kill deadline and waitpid be checked even while the child
        // stays silent.
        int ready = ::poll(fds.data(), fds.size(), timeout);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // The child has exited and nothing is left to read, so the pipes are drained.
        if (ready == 0 && exited) break;
        if (fds[0].revents != 0) outOpen = deliver(out.read.fd, true);
        if (fds[1].revents != 0) errOpen = deliver(err.read.fd, false);
        // Only the first wake counts; later wakes are left unread and ignored once `cancelled` is
        // set.
        if ((fds[2].revents & POLLIN) != 0 && !outcome.cancelled) {
            std::uint64_t count = 0;
            [[maybe_unused]] auto n = ::read(wake.fd, &count, sizeof count);
            outcome.cancelled = true;
            ::kill(-pid, SIGTERM);
            killAt = Clock::now() + request.killGrace;
        }
        if (Clock::now() >= killAt) {
            ::kill(-pid, SIGKILL);
            killAt = Clock::time_point::max();
        }
        // Reaped without blocking, so the loop keeps reading the pipes.
        if (!exited && ::waitpid(pid, &waitStatus, WNOHANG) == pid) exited = true;
    }
    // The pipes closed before the child was reaped.
    if (!exited) {
        while (true) {
            if (killAt != Clock::time_point::max()) {
                // Closed its pipes but still running after a stop: wait out the grace, then kill.
                pid_t done = ::waitpid(pid, &waitStatus, WNOHANG);
                if (done == pid) break;
                if (Clock::now() >= killAt) {
                    ::kill(-pid, SIGKILL);
                    killAt = Clock::time_point::max();
                    continue;
                }
                ::usleep(20000);
                continue;
            }
            // A blocking wait, retried only when a signal interrupts it.
            if (::waitpid(pid, &waitStatus, 0) == pid || errno != EINTR) break;
        }
    }
    outcome.status = statusOf(waitStatus, outcome.signal);
    return outcome;
}

// Names that hold a slash, and empty names, are refused. Empty entries are skipped: with
// "/usr/bin::/bin" and "ls", /usr/bin/ls is tried first and then /bin/ls.
std::optional<fs::path> ProcessRunner::findInPath(std::string_view name, std::string_view pathVariable) {
    if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
    std::size_t start = 0;
    // The test uses <= so that the entry after the last colon is visited.
    while (start <= pathVariable.size()) {
        std::size_t end = pathVariable.find(':', start);
        if (end == std::string_view::npos) end = pathVariable.size();
        std::string_view folder = pathVariable.substr(start, end - start);
        if (!folder.empty()) {
            fs::path candidate = fs::path(folder) / name;
            struct stat info {};
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace telvane
