#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Support/Result.h"

namespace telvane {

namespace fs = std::filesystem;

// Runs a child process to its end, reading its standard output and standard
// error together (one poll over both pipes), so a child that fills one pipe
// while the other is read can never stall. The child gets its own process
// group: cancelling ends it and whatever it started itself.
namespace ProcessRunner {

struct Request {
    fs::path program;  // run as given: no PATH search
    std::vector<std::string> arguments;
    // Exactly these variables; none means the parent's environment.
    std::optional<std::map<std::string, std::string>> environment;
    std::optional<fs::path> workingDirectory;
    // Each chunk as it arrives, on the calling thread. When set, the
    // stream is not also collected into the result.
    std::function<void(std::string_view)> onStdout;
    std::function<void(std::string_view)> onStderr;
    // After a stop request the child gets SIGTERM, and SIGKILL this much later.
    std::chrono::milliseconds killGrace{2000};
};

struct Outcome {
    std::string out;  // what was not handed to onStdout
    std::string err;  // what was not handed to onStderr
    // The exit status, or 128 + the signal number when a signal ended it.
    int status = 0;
    std::optional<int> signal;
    bool cancelled = false;  // the stop token ended it

    bool succeeded() const { return status == 0 && !signal && !cancelled; }
};

// Fails only when the child could not be started (the text names why);
// everything the child does after that is in the outcome.
[[nodiscard]] Result<Outcome> run(const Request& request, std::stop_token stop = {});

// The first executable file named `name` in the folders of `pathVariable`
// (a PATH-style list); none when there is none.
[[nodiscard]] std::optional<fs::path> findInPath(std::string_view name, std::string_view pathVariable);

}  // namespace ProcessRunner

}  // namespace telvane
