#pragma once

#include <map>
#include <string>

#include "TelvaneCore/Saves/DownloadRunner.h"

namespace telvane {

// Runs the download tool as a child process through the process runner, with
// exactly the given environment, and hands its output back line by line.
class ProcessDownloadRunner : public DownloadRunner {
public:
    // The status of a tool that could not be started, as a shell reports it.
    static constexpr int notStartedStatus = 127;

    // The tool's whole environment; by default the one of YtDlp::spawnEnvironment.
    ProcessDownloadRunner();
    explicit ProcessDownloadRunner(std::map<std::string, std::string> environment);

    int run(const std::string& executable, const std::vector<std::string>& arguments, const OnLine& onLine,
            std::stop_token stop) override;

private:
    std::map<std::string, std::string> environment_;
};

}  // namespace telvane
