#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <vector>

namespace telvane {

// Runs the download tool for one save.
class DownloadRunner {
public:
    using OnLine = std::function<void(const std::string&)>;

    virtual ~DownloadRunner() = default;

    // Runs `executable` to its end and returns its exit status once every
    // output line (standard output and standard error together, in arrival
    // order) has been handed to `onLine`. A stop request ends the tool; its
    // status still comes back.
    virtual int run(const std::string& executable, const std::vector<std::string>& arguments, const OnLine& onLine,
                    std::stop_token stop) = 0;
};

}  // namespace telvane
