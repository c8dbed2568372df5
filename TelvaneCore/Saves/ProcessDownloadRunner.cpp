/*
 * Runs the download tool as a child process and turns its two output streams into lines for one
 * callback. Each stream's chunks feed their own line buffer. Both buffers are flushed only after
 * the process runner returns, stdout's first.
 */
#include "TelvaneCore/Saves/ProcessDownloadRunner.h"

#include "TelvaneCore/Saves/YtDlp.h"
#include "TelvaneCore/Support/LineBuffer.h"
#include "TelvaneCore/Support/ProcessRunner.h"

namespace telvane {

ProcessDownloadRunner::ProcessDownloadRunner() : environment_(YtDlp::spawnEnvironment()) {}

ProcessDownloadRunner::ProcessDownloadRunner(std::map<std::string, std::string> environment)
    : environment_(std::move(environment)) {}

int ProcessDownloadRunner::run(const std::string& executable, const std::vector<std::string>& arguments,
                               const OnLine& onLine, std::stop_token stop) {
    // One buffer a stream: a chunk of one must never end a line of the other.
    LineBuffer out(onLine);
    LineBuffer err(onLine);
    ProcessRunner::Request request;
    request.program = executable;
    request.arguments = arguments;
    request.environment = environment_;
    request.onStdout = [&out](std::string_view chunk) { out.feed(chunk); };
    request.onStderr = [&err](std::string_view chunk) { err.feed(chunk); };
    auto outcome = ProcessRunner::run(request, stop);
    // When the process could not be started, the caller still gets one line naming the executable,
    // and the shell-style status.
    if (!outcome) {
        onLine("ERROR: could not run " + executable);
        return notStartedStatus;
    }
    out.flush();
    err.flush();
    return outcome->status;
}

}  // namespace telvane
