#pragma once

#include <string>

namespace telvane {

// Where one save of a video stands.
struct DownloadState {
    enum class Kind { idle, running, finished, failed };

    Kind kind = Kind::idle;
    double progress = 0;  // running: 0 to 1
    std::string path;     // finished

    static DownloadState idle() { return {}; }
    static DownloadState running(double progress) { return {Kind::running, progress, {}}; }
    static DownloadState finished(std::string path) { return {Kind::finished, 0, std::move(path)}; }
    static DownloadState failed() { return {Kind::failed, 0, {}}; }

    bool operator==(const DownloadState&) const = default;
};

}  // namespace telvane
