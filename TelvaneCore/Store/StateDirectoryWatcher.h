#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace telvane {

namespace fs = std::filesystem;

// Notices when the state folder's contents change, by anyone (a file-sync
// tool, or this program itself), and tells its owner once the changes have
// settled for `interval` seconds. It does not tell what changed.
//
// Everything runs on the watcher's own thread: start() and stop() hand their
// work to it and wait, and onChange is called there. The owner hops the call
// to wherever it needs it; onChange must not block on a thread that may be
// waiting in start() or stop(), and must not destroy the watcher. Calling
// start() or stop() from inside onChange is fine.
//
// When the folder itself is deleted or moved away, that is reported, and the
// watcher follows the path: once a folder appears there again (recreated, or
// moved into place), it watches that one and reports its arrival.
class StateDirectoryWatcher {
public:
    using OnChange = std::function<void()>;

    static constexpr double coalescingInterval = 0.5;

    StateDirectoryWatcher(fs::path directory, double coalescing, OnChange onChange);
    StateDirectoryWatcher(fs::path directory, OnChange onChange)
        : StateDirectoryWatcher(std::move(directory), coalescingInterval, std::move(onChange)) {}
    ~StateDirectoryWatcher();  // stops; no call is made afterwards
    StateDirectoryWatcher(const StateDirectoryWatcher&) = delete;
    StateDirectoryWatcher& operator=(const StateDirectoryWatcher&) = delete;

    // Creates the folder if missing, then watches it. True when watching
    // afterwards (also when it already was); false, with an error logged,
    // when the folder cannot be watched. May be tried again.
    bool start();

    // Stops watching and drops a pending report: once it returns, onChange is
    // not called until the next start(). Harmless when not watching.
    void stop();

    const fs::path& directory() const { return directory_; }
    double interval() const { return interval_; }

    // For tests: called on the watcher's thread whenever the walk up from the
    // missing folder cannot watch `folder` (it is missing too), before it
    // tries the folder above, so a test can change the tree at that moment.
    using WalkStep = std::function<void(const fs::path& folder)>;
    void setWalkStepForTesting(WalkStep step);

    // For tests: reads every change made so far, then tells whether a report
    // is still due. False means no call comes until the next change, so a
    // test need not wait to see that none does.
    [[nodiscard]] bool reportPendingForTesting();

private:
    using Clock = std::chrono::steady_clock;

    void run();
    void perform(const std::function<void()>& work);
    bool startOnThread();
    void stopOnThread();
    void readEvents();
    bool rearm();
    bool watchDirectory();
    [[nodiscard]] std::optional<fs::path> watchNearestAncestor();
    void dropAncestorWatch();
    void noteChange();

    const fs::path directory_;
    const double interval_;
    const OnChange onChange_;

    // Work handed to the thread, guarded by queueLock_.
    std::mutex queueLock_;
    std::deque<std::function<void()>> work_;
    bool quitting_ = false;
    int wakeDescriptor_ = -1;

    // Touched only on the thread.
    int descriptor_ = -1;  // the inotify instance; -1 while not watching
    int directoryWatch_ = -1;
    int ancestorWatch_ = -1;                    // while the folder is missing: its nearest existing ancestor
    std::string awaitedName_;                   // the entry of that ancestor that leads to the folder
    std::optional<Clock::time_point> pending_;  // when the report is due
    WalkStep walkStep_;

    std::thread thread_;
};

}  // namespace telvane
