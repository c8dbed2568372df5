#pragma once

// A private session bus and an unlocked keyring daemon, started for this test
// process alone in a temporary folder, so the user's own keyring is never
// touched. The bus has no service folders: nothing is started on demand.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gio/gio.h>

#include "PrivateBusConfig.h"
#include "TestSupport.h"

extern char** environ;

namespace telvane::test {

class PrivateSecretService {
public:
    // An unlocked login keyring, or none at all: the keyring a desktop
    // session has when nothing unlocked it at login, with no prompt to make
    // one (the bus starts no prompter), so every item it is given is refused.
    enum class Login { unlocked, none };

    // Starts both daemons and waits until the keyring owns its bus name; on
    // any failure ready() is false and reason() says why.
    explicit PrivateSecretService(Login login = Login::unlocked) : login_(login) { start(); }
    ~PrivateSecretService() { stop(); }
    PrivateSecretService(const PrivateSecretService&) = delete;
    PrivateSecretService& operator=(const PrivateSecretService&) = delete;

    bool ready() const { return ready_; }
    const std::string& reason() const { return reason_; }
    const std::string& address() const { return address_; }

    void stop() {
        ready_ = false;
        end(keyringPid_);
        end(busPid_);
    }

private:
    Login login_;
    TempDir root_;
    pid_t busPid_ = -1;
    pid_t keyringPid_ = -1;
    std::string address_;
    bool ready_ = false;
    std::string reason_;

    static std::string findProgram(const std::string& name) {
        std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        path += ":/usr/bin:/bin:/usr/sbin:/sbin";
        std::size_t start = 0;
        while (start <= path.size()) {
            const std::size_t end = std::min(path.find(':', start), path.size());
            const std::string candidate = path.substr(start, end - start) + "/" + name;
            if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
            start = end + 1;
        }
        return {};
    }

    static void end(pid_t& pid) {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        pid = -1;
    }

    // Spawns `argv` with the given standard input and output descriptors and
    // its standard error appended to `log`.
    static pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int in, int out,
                       const fs::path& log) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (in >= 0) posix_spawn_file_actions_adddup2(&actions, in, 0);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, 1);
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        std::vector<char*> envp;
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        pid_t pid = -1;
        const int rc = ::posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : -1;
    }

    void fail(const std::string& why, const fs::path& log = {}) {
        reason_ = why;
        if (!log.empty() && fs::exists(log)) reason_ += "; its output: " + readFile(log);
        stop();
    }

    void start() {
        const std::string busProgram = findProgram("dbus-daemon");
        const std::string keyringProgram = findProgram("gnome-keyring-daemon");
        if (busProgram.empty()) return fail("dbus-daemon is not installed (scripts/install-deps installs it)");
        if (keyringProgram.empty()) {
            return fail("gnome-keyring-daemon is not installed (scripts/install-deps installs it)");
        }

        const fs::path run = root_ / "run";
        for (const char* folder : {"home", "data", "config", "cache", "run"}) fs::create_directories(root_ / folder);
        fs::permissions(run, fs::perms::owner_all);
        const fs::path config = root_ / "bus.conf";
        writeFile(config, privateBusConfig((run / "bus").string()));

        std::vector<std::string> env = {
            "PATH=/usr/bin:/bin",
            "HOME=" + (root_ / "home").string(),
            "XDG_DATA_HOME=" + (root_ / "data").string(),
            "XDG_CONFIG_HOME=" + (root_ / "config").string(),
            "XDG_CACHE_HOME=" + (root_ / "cache").string(),
            "XDG_RUNTIME_DIR=" + run.string(),
        };

        // The bus prints its address once it listens.
        const fs::path busLog = root_ / "bus.log";
        int addressPipe[2];
        if (::pipe2(addressPipe, O_CLOEXEC) != 0) return fail("no pipe");
        busPid_ = spawn({busProgram, "--config-file=" + config.string(), "--nofork", "--nopidfile", "--print-address"},
                        env, -1, addressPipe[1], busLog);
        ::close(addressPipe[1]);
        if (busPid_ < 0) {
            ::close(addressPipe[0]);
            return fail("dbus-daemon could not be started");
        }
        char c = 0;
        while (::read(addressPipe[0], &c, 1) == 1 && c != '\n') address_.push_back(c);
        ::close(addressPipe[0]);
        if (address_.empty()) return fail("dbus-daemon gave no address", busLog);
        env.push_back("DBUS_SESSION_BUS_ADDRESS=" + address_);

        // The keyring reads the login password from its standard input and
        // creates the login collection with it, unlocked.
        const fs::path keyringLog = root_ / "keyring.log";
        int passwordPipe[2];
        if (::pipe2(passwordPipe, O_CLOEXEC) != 0) return fail("no pipe");
        std::vector<std::string> keyringArguments = {keyringProgram, "--foreground", "--components=secrets",
                                                     "--control-directory=" + (run / "keyring").string()};
        if (login_ == Login::unlocked) keyringArguments.push_back("--unlock");
        keyringPid_ = spawn(keyringArguments, env, passwordPipe[0], -1, keyringLog);
        ::close(passwordPipe[0]);
        const std::string password = login_ == Login::unlocked ? "test" : "";
        const bool sent =
            ::write(passwordPipe[1], password.data(), password.size()) == static_cast<ssize_t>(password.size());
        ::close(passwordPipe[1]);
        if (keyringPid_ < 0 || !sent) return fail("gnome-keyring-daemon could not be started", keyringLog);

        if (!waitForKeyring()) return fail("gnome-keyring-daemon did not take the bus name", keyringLog);
        ready_ = true;
    }

    bool waitForKeyring() {
        GError* error = nullptr;
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (bus == nullptr) {
            if (error != nullptr) g_error_free(error);
            return false;
        }
        bool owned = false;
        // A bound on a readiness wait, not a measure of anything.
        for (int attempt = 0; attempt < 400 && !owned; ++attempt) {
            int status = 0;
            if (::waitpid(keyringPid_, &status, WNOHANG) == keyringPid_) {
                keyringPid_ = -1;
                break;
            }
            GVariant* reply = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                g_variant_new("(s)", "org.freedesktop.secrets"), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
            if (reply != nullptr) {
                gboolean has = FALSE;
                g_variant_get(reply, "(b)", &has);
                g_variant_unref(reply);
                owned = has != FALSE;
            } else if (error != nullptr) {
                g_error_free(error);
                error = nullptr;
            }
            if (!owned) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        g_dbus_connection_close_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
        return owned;
    }
};

}  // namespace telvane::test
