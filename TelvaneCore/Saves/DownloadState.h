#pragma once

#include <optional>
#include <string>

namespace telvane {

// Where one save of a video stands.
struct DownloadState {
    enum class Kind { idle, running, finished, failed };

    Kind kind = Kind::idle;
    std::optional<double> progress;   // running: 0 to 1, none until the first value
    std::optional<std::string> path;  // finished: the last file the tool named
    std::string summary;              // failed: the tool's last words

    static DownloadState idle() { return {}; }
    static DownloadState running(std::optional<double> progress = std::nullopt) {
        return {Kind::running, progress, std::nullopt, {}};
    }
    static DownloadState finished(std::optional<std::string> path) {
        return {Kind::finished, std::nullopt, std::move(path), {}};
    }
    static DownloadState failed(std::string summary) {
        return {Kind::failed, std::nullopt, std::nullopt, std::move(summary)};
    }

    bool isRunning() const { return kind == Kind::running; }

    bool operator==(const DownloadState&) const = default;
};

// One change of a save's state, for the downloader's observer.
struct DownloadEvent {
    std::string videoId;
    std::string title;  // as given when the save started
    DownloadState state;

    bool operator==(const DownloadEvent&) const = default;
};

}  // namespace telvane
