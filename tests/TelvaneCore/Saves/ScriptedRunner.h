#pragma once

// A stand-in for the download tool's runner: each run waits for the test to
// hand it output lines and an exit status, one step at a time. It can ignore
// stop requests, as a tool slow to die would.

#include <atomic>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "TelvaneCore/Saves/DownloadRunner.h"
#include "TelvaneCore/Saves/DownloadState.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

inline void PrintTo(const DownloadState& s, std::ostream* os) {
    static const char* kinds[] = {"idle", "running", "finished", "failed"};
    *os << kinds[static_cast<int>(s.kind)];
    if (s.progress) *os << "(" << *s.progress << ")";
    if (s.path) *os << "(" << *s.path << ")";
    if (!s.summary.empty()) *os << "(\"" << s.summary << "\")";
}

inline void PrintTo(const DownloadEvent& e, std::ostream* os) {
    *os << e.videoId << " " << e.title << " ";
    PrintTo(e.state, os);
}

}  // namespace telvane

namespace telvane::test {

class ScriptedRunner : public DownloadRunner {
public:
    struct Call {
        std::string executable;
        std::vector<std::string> arguments;
    };

    explicit ScriptedRunner(bool honoursStop = true) : honoursStop_(honoursStop) {}

    int run(const std::string& executable, const std::vector<std::string>& arguments, const OnLine& onLine,
            std::stop_token stop) override {
        std::unique_lock lock(mutex_);
        const std::size_t index = runs_.size();
        runs_.push_back(Run{{executable, arguments}, {}, 0, false});
        changed_.notify_all();
        for (;;) {
            const auto hasStep = [&] { return !runs_[index].steps.empty(); };
            if (honoursStop_) {
                changed_.wait(lock, stop, hasStep);
                // Stopped: end as a signalled tool does.
                if (!hasStep()) return finishRun(index, 143);
            } else {
                changed_.wait(lock, hasStep);
            }
            Step step = std::move(runs_[index].steps.front());
            runs_[index].steps.pop_front();
            if (step.status) return finishRun(index, *step.status);
            lock.unlock();
            onLine(step.line);
            lock.lock();
            ++runs_[index].handled;
            changed_.notify_all();
        }
    }

    // Blocks until `count` runs have begun.
    void waitForRuns(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return runs_.size() >= count; });
    }
    // The newest run begun for the video (its address is the last argument).
    std::size_t runOf(const std::string& videoId, std::size_t atLeast = 0) {
        std::unique_lock lock(mutex_);
        std::size_t found = 0;
        changed_.wait(lock, [&] {
            for (std::size_t i = runs_.size(); i-- > atLeast;) {
                if (!runs_[i].call.arguments.empty() && runs_[i].call.arguments.back().ends_with("=" + videoId)) {
                    found = i;
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    Call call(std::size_t index) {
        std::lock_guard lock(mutex_);
        return runs_.at(index).call;
    }
    // Hands run `index` a line and waits until it has been delivered.
    void line(std::size_t index, std::string text) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return runs_.size() > index; });
        const std::size_t target = runs_.at(index).handled + runs_.at(index).steps.size() + 1;
        runs_[index].steps.push_back(Step{std::move(text), std::nullopt});
        changed_.notify_all();
        changed_.wait(lock, [&] { return runs_[index].handled >= target || runs_[index].ended; });
    }
    // Ends run `index` with the status and waits until run() has returned it.
    void exit(std::size_t index, int status) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return runs_.size() > index; });
        runs_[index].steps.push_back(Step{{}, status});
        changed_.notify_all();
        changed_.wait(lock, [&] { return runs_[index].ended; });
    }
    void waitForEnd(std::size_t index) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return runs_.size() > index && runs_[index].ended; });
    }

private:
    struct Step {
        std::string line;
        std::optional<int> status;
    };
    struct Run {
        Call call;
        std::deque<Step> steps;
        std::size_t handled = 0;
        bool ended = false;
    };

    int finishRun(std::size_t index, int status) {
        runs_[index].ended = true;
        changed_.notify_all();
        return status;
    }

    const bool honoursStop_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::vector<Run> runs_;
};

// Every event the downloader tells, in order.
class EventLog {
public:
    void operator()(const DownloadEvent& event) {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
        grew_.notify_all();
    }
    // Blocks until some event told so far satisfies `holds`.
    template <typename Predicate>
    void waitUntil(Predicate holds) {
        std::unique_lock lock(mutex_);
        grew_.wait(lock, [&] { return std::ranges::any_of(events_, holds); });
    }
    // Blocks until an event carries this state for the video.
    void waitFor(const std::string& videoId, const DownloadState& state) {
        waitUntil([&](const DownloadEvent& e) { return e.videoId == videoId && e.state == state; });
    }
    std::vector<DownloadEvent> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::vector<DownloadState> states() const {
        std::vector<DownloadState> out;
        for (const auto& e : events()) out.push_back(e.state);
        return out;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable grew_;
    std::vector<DownloadEvent> events_;
};

// A clock the test sets.
class ManualClock {
public:
    Date now() const { return Date{seconds_.load()}; }
    void set(double seconds) { seconds_.store(seconds); }
    Clock clock() {
        return [this] { return now(); };
    }

private:
    std::atomic<double> seconds_{0};
};

}  // namespace telvane::test
