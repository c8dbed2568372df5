#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "TelvaneCore/Saves/DownloadRunner.h"
#include "TelvaneCore/Saves/DownloadState.h"
#include "TelvaneCore/Saves/YtDlp.h"
#include "TelvaneCore/Site/SiteOrigin.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// Saves videos with the download tool, one run at a time per video, each on a
// thread of its own: starts a save, reads its progress out of the tool's
// output, turns the tool's exit into a finished or failed state and tells one
// observer about every change. Safe to call from any thread.
class Downloader {
public:
    // Called with the downloader's lock held, in the order of the changes:
    // it must not block or call back into the downloader.
    using Observer = std::function<void(const DownloadEvent&)>;

    Downloader(std::shared_ptr<DownloadRunner> runner, Clock now, SiteOrigins origins = SiteOrigins::standard());
    // Cancels every save and waits for their threads.
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    void observe(Observer observer);
    DownloadState state(std::string_view videoId) const;

    // False for an id of the wrong shape or a video whose save is under way.
    // `toolVersion` is what the tool's "--version" printed (none: unknown).
    bool start(const std::string& videoId, const std::string& title, const std::string& executable,
               const std::optional<std::string>& toolVersion, const std::string& folder,
               const std::optional<std::string>& cookiesBrowser, const std::optional<std::string>& ffmpegDirectory,
               const std::optional<YtDlp::JsRuntime>& jsRuntime);

    // Stops every save under way; their videos go back to idle without an
    // event, and their tools' later exits change nothing.
    void cancelAll();

    // Blocks until no run is left, cancelled ones included.
    void waitUntilIdle();

private:
    struct Task {
        std::uint64_t token = 0;  // tells runs of one video apart
        std::jthread thread;
    };

    void run(std::stop_token stop, const std::string& videoId, const std::string& title, const std::string& executable,
             const std::vector<std::string>& arguments, const std::string& folder, std::uint64_t token);
    void progress(const std::string& videoId, const std::string& title, double value, std::uint64_t token);
    void finish(const std::string& videoId, const std::string& title, int status, const std::vector<std::string>& lines,
                std::uint64_t token);
    // Whether `token` is still the video's run under way; with the lock held.
    bool isCurrent(const std::string& videoId, std::uint64_t token) const;
    void notify(const std::string& videoId, const std::string& title, const DownloadState& state);
    void removeLeftovers(const std::string& videoId, const std::string& folder, const std::vector<std::string>& lines,
                         std::uint64_t token);
    // Joins the threads of runs that have ended.
    void reap();

    std::shared_ptr<DownloadRunner> runner_;
    Clock now_;
    SiteOrigins origins_;

    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::map<std::string, DownloadState, std::less<>> states_;
    std::map<std::string, Task, std::less<>> tasks_;
    std::map<std::string, Date, std::less<>> lastProgressAt_;
    Observer observer_;
    std::uint64_t nextToken_ = 1;
    std::size_t active_ = 0;  // threads not yet past their last step
    // Runs taken out of tasks_, to be joined; those whose token is in
    // finishedTokens_ have taken their last step.
    std::vector<std::pair<std::uint64_t, std::jthread>> ended_;
    std::set<std::uint64_t> finishedTokens_;
};

}  // namespace telvane
