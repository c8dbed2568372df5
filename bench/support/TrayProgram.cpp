/*
 * Starts the tray program with posix_spawn and reads a process's proportional memory. The child's
 * environment is this process's, minus its home, XDG, session bus and display variables, plus a
 * home and XDG folders under `home`, the offscreen platform, logging to standard error, the site
 * origin and, when given, a bus address. The child's standard output and error both go to one
 * truncated log file.
 */
#include "TrayProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

// POSIX requires programs to declare `environ` themselves.
extern char** environ;

namespace telvane::bench {

pid_t startTrayProgram(const std::string& program, const std::filesystem::path& home, const std::string& origin,
                       const std::filesystem::path& log, const std::string& busAddress) {
    // The program's own home, no desktop, and only the session bus it is given.
    const auto kept = [](const std::string& text) {
        // Prefixes, so "XDG_" drops every XDG variable, including any not set again below.
        for (const char* dropped : {"HOME=", "XDG_", "DBUS_SESSION_BUS_ADDRESS=", "DISPLAY=", "WAYLAND_DISPLAY="}) {
            if (text.starts_with(dropped)) return false;
        }
        return true;
    };
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (kept(*entry)) variables.emplace_back(*entry);
    }
    variables.push_back("HOME=" + home.string());
    variables.push_back("XDG_DATA_HOME=" + (home / "data").string());
    variables.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
    variables.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    variables.push_back("QT_QPA_PLATFORM=offscreen");
    variables.push_back("TELVANE_LOG_TO_STDERR=1");
    variables.push_back("TELVANE_SITE_ORIGIN=" + origin);
    if (!busAddress.empty()) variables.push_back("DBUS_SESSION_BUS_ADDRESS=" + busAddress);
    if (::geteuid() == 0) variables.push_back("QTWEBENGINE_DISABLE_SANDBOX=1");
    std::vector<char*> envp;
    // The pointers point into `variables`, which must outlive the spawn call.
    for (auto& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string path = program;
    // argv[0] is the program path, with no further arguments.
    char* argv[] = {path.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Standard error becomes a copy of the log just opened as standard output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // The path is used as given, with no PATH search; posix_spawn returns an error number rather
    // than setting errno, and any failure gives -1.
    if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::uint64_t proportionalBytes(int pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        // The colon keeps lines such as "Pss_Anon:" from matching; only the first "Pss:" line is
        // used.
        if (!line.starts_with("Pss:")) continue;
        std::istringstream fields(line.substr(4));
        std::uint64_t kilobytes = 0;
        fields >> kilobytes;
        // The value is in kilobytes: "Pss:  12345 kB" gives 12345 * 1024 = 12641280 bytes. A
        // missing file or line gives 0.
        return kilobytes * 1024;
    }
    return 0;
}

}  // namespace telvane::bench
