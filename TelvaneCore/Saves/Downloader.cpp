/*
 * Runs each save on its own jthread that drives the DownloadRunner and reports progress and the
 * final state under one mutex. Each run carries a token, and tasks_ maps a video to its current
 * run, so progress, finish and removeLeftovers act only for that token and a cancelled run still
 * draining cannot overwrite a newer one. Threads move from tasks_ into ended_ when they finish or
 * are cancelled. reap joins only those whose lambda has put its token into finishedTokens_, so a
 * join never waits on a thread still running.
 */
#include "TelvaneCore/Saves/Downloader.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "TelvaneCore/Saves/DownloadProgressRate.h"
#include "TelvaneCore/Saves/LineSink.h"
#include "TelvaneCore/Saves/SavedFiles.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

namespace fs = std::filesystem;

namespace {

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        if (!out.empty()) out.push_back('\n');
        out += line;
    }
    return out;
}

// Resolves both paths with weakly_canonical and requires every component of the folder to begin
// the file's parent, so a name whose ".." leads out of the folder is rejected; any error counts as
// outside.
bool liesInside(const fs::path& file, const fs::path& folder) {
    std::error_code error;
    const fs::path realFolder = fs::weakly_canonical(folder, error);
    if (error) return false;
    const fs::path realParent = fs::weakly_canonical(file.parent_path(), error);
    if (error) return false;
    auto f = realFolder.begin();
    auto p = realParent.begin();
    for (; f != realFolder.end(); ++f, ++p) {
        if (p == realParent.end() || *f != *p) return false;
    }
    return true;
}

}  // namespace

Downloader::Downloader(std::shared_ptr<DownloadRunner> runner, Clock now, SiteOrigins origins)
    : runner_(std::move(runner)), now_(std::move(now)), origins_(std::move(origins)) {}

Downloader::~Downloader() {
    // Cancelling first fires every run's stop token, so the wait below ends once the runners
    // return.
    cancelAll();
    waitUntilIdle();
}

void Downloader::observe(Observer observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

DownloadState Downloader::state(std::string_view videoId) const {
    std::lock_guard lock(mutex_);
    const auto it = states_.find(videoId);
    return it == states_.end() ? DownloadState::idle() : it->second;
}

bool Downloader::start(const std::string& videoId, const std::string& title, const std::string& executable,
                       const std::optional<std::string>& toolVersion, const std::string& folder,
                       const std::optional<std::string>& cookiesBrowser,
                       const std::optional<std::string>& ffmpegDirectory,
                       const std::optional<YtDlp::JsRuntime>& jsRuntime) {
    // Called before the lock is taken, since reap takes mutex_ itself and the mutex does not allow
    // taking it twice.
    reap();
    std::lock_guard lock(mutex_);
    if (tasks_.contains(videoId)) return false;
    auto arguments =
        YtDlp::arguments(videoId, folder, cookiesBrowser, ffmpegDirectory, jsRuntime, toolVersion, origins_);
    if (!arguments) return false;
    const DownloadState running = DownloadState::running();
    // The running state and its event go out before the thread exists, so the observer sees
    // running before any progress.
    states_[videoId] = running;
    notify(videoId, title, running);

    // Tokens only grow, so two runs of one video never share a token.
    const std::uint64_t token = nextToken_++;
    ++active_;
    Task& task = tasks_[videoId];
    task.token = token;
    // The lambda captures copies of the id, title, tool, folder and arguments. The thread starts
    // while the lock is held, so its first progress or finish waits until start has filed the task
    // and its token.
    task.thread = std::jthread(
        [this, videoId, title, executable, arguments = std::move(*arguments), folder, token](std::stop_token stop) {
            run(stop, videoId, title, executable, arguments, folder, token);
            std::lock_guard last(mutex_);
            // Marking the token is the thread's last use of the downloader's maps; reap joins the
            // thread only after this.
            finishedTokens_.insert(token);
            --active_;
            idle_.notify_all();
        });
    return true;
}

void Downloader::cancelAll() {
    {
        std::lock_guard lock(mutex_);
        for (auto& [videoId, task] : tasks_) {
            // Threads are stopped but not joined under the lock, because their runs still need the
            // lock to end. States go to idle without an event, and with the tasks gone, isCurrent
            // turns away the runs' later progress and finish.
            task.thread.request_stop();
            ended_.emplace_back(task.token, std::move(task.thread));
        }
        tasks_.clear();
        for (auto& [videoId, state] : states_) {
            if (!state.isRunning()) continue;
            state = DownloadState::idle();
            lastProgressAt_.erase(videoId);
        }
    }
    reap();
}

void Downloader::waitUntilIdle() {
    std::vector<std::pair<std::uint64_t, std::jthread>> threads;
    {
        std::unique_lock lock(mutex_);
        // Once active_ is zero, every thread is past its last step, so all ended threads are taken
        // and finishedTokens_ is cleared.
        idle_.wait(lock, [this] { return active_ == 0; });
        threads.swap(ended_);
        finishedTokens_.clear();
    }
    for (auto& [token, thread] : threads) {
        if (thread.joinable()) thread.join();
    }
}

void Downloader::reap() {
    std::vector<std::jthread> done;
    {
        std::lock_guard lock(mutex_);
        for (auto it = ended_.begin(); it != ended_.end();) {
            // Only threads whose token is marked finished are taken; the joins happen after the
            // lock is dropped.
            if (finishedTokens_.erase(it->first) > 0) {
                done.push_back(std::move(it->second));
                it = ended_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& thread : done) {
        if (thread.joinable()) thread.join();
    }
}

void Downloader::run(std::stop_token stop, const std::string& videoId, const std::string& title,
                     const std::string& executable, const std::vector<std::string>& arguments,
                     const std::string& folder, std::uint64_t token) {
    // Destination lines are pinned so that the file paths survive however much output follows
    // them.
    LineSink sink([](const std::string& line) { return YtDlp::destination(line).has_value(); });
    // Progress is offered from inside the line callback, so every value is
    // handled before the exit below can settle the final state.
    const int status = runner_->run(
        executable, arguments,
        [&](const std::string& line) {
            sink.append(line);
            if (auto value = YtDlp::progress(line)) progress(videoId, title, *value, token);
        },
        stop);
    const auto lines = sink.kept();
    // A failed or stopped run removes the files it announced before its final state is settled.
    if (status != 0 || stop.stop_requested()) removeLeftovers(videoId, folder, lines, token);
    finish(videoId, title, status, lines, token);
}

bool Downloader::isCurrent(const std::string& videoId, std::uint64_t token) const {
    const auto it = tasks_.find(videoId);
    return it != tasks_.end() && it->second.token == token;
}

void Downloader::progress(const std::string& videoId, const std::string& title, double value, std::uint64_t token) {
    std::lock_guard lock(mutex_);
    // A cancelled run still ending must not touch a newer run's state.
    if (!isCurrent(videoId, token)) return;
    const auto it = states_.find(videoId);
    // Progress counts only while the video's state is still running.
    if (it == states_.end() || !it->second.isRunning()) return;
    std::optional<Date> last;
    if (const auto stamp = lastProgressAt_.find(videoId); stamp != lastProgressAt_.end()) last = stamp->second;
    // For example, with 0.40 published 0.1 s ago, 0.45 is held back until 0.25 s have passed,
    // while 1.0 always goes out.
    if (!DownloadProgressRate::shouldPublish(it->second.progress, last, value, now_())) return;
    lastProgressAt_[videoId] = now_();
    it->second = DownloadState::running(value);
    notify(videoId, title, it->second);
}

void Downloader::finish(const std::string& videoId, const std::string& title, int status,
                        const std::vector<std::string>& lines, std::uint64_t token) {
    std::lock_guard lock(mutex_);
    // A run that is no longer current, because it was cancelled or replaced, ends without touching
    // any state.
    if (!isCurrent(videoId, token)) return;
    auto node = tasks_.extract(videoId);
    // A thread cannot join itself, so its own jthread moves to ended_, and reap joins it once its
    // token is marked finished.
    ended_.emplace_back(token, std::move(node.mapped().thread));
    lastProgressAt_.erase(videoId);

    DownloadState state;
    if (status == 0) {
        std::optional<std::string> path;
        // The last destination line wins as the saved path; with none, the path stays empty.
        for (const auto& line : lines) {
            if (auto announced = YtDlp::destination(line)) path = std::move(announced);
        }
        state = DownloadState::finished(std::move(path));
    } else {
        state = DownloadState::failed(YtDlp::failureSummary(joinedLines(lines)));
    }
    states_[videoId] = state;
    notify(videoId, title, state);
}

// Every caller here holds mutex_, which is why the observer must not call back into the
// downloader.
void Downloader::notify(const std::string& videoId, const std::string& title, const DownloadState& state) {
    if (observer_) observer_(DownloadEvent{videoId, title, state});
}

void Downloader::removeLeftovers(const std::string& videoId, const std::string& folder,
                                 const std::vector<std::string>& lines, std::uint64_t token) {
    std::lock_guard lock(mutex_);
    // A newer run of the same video may be writing these very files.
    if (const auto it = tasks_.find(videoId); it != tasks_.end() && it->second.token != token) return;
    std::set<std::string> announced;
    for (const auto& line : lines) {
        if (auto path = YtDlp::destination(line)) announced.insert(std::move(*path));
    }
    // The set drops repeated announcements, so each path is handled once.
    for (const auto& path : announced) {
        if (!liesInside(path, folder)) continue;
        // The ".part" and ".ytdl" companions are always tried; the announced path itself only when
        // leftoverVideoId recognises it.
        std::vector<std::string> doomed = {path + ".part", path + ".ytdl"};
        // A single-format or merge file is half of a save, never a save.
        if (SavedFiles::leftoverVideoId(path)) doomed.push_back(path);
        for (const auto& file : doomed) {
            std::error_code error;
            // Removal errors are ignored, and a file that was never written makes remove return
            // false, so nothing is logged for it.
            if (fs::remove(file, error))
                TelLog::store().info("removed the leftover of an unfinished save: {}", privateValue(file));
        }
    }
}

}  // namespace telvane
