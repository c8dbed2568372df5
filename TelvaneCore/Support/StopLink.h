#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace telvane {

// A stop token requested as soon as any of the given tokens is, or, with a
// deadline, once that much time has passed. The deadline's clock runs on a
// thread of its own, so it fires even while every worker waits on the
// network. Destroying the link stops its clock; its token stays valid.
class StopLink {
public:
    // Waits until the deadline passes or `cancelled` is requested; real time
    // unless a caller (a test) hands in its own.
    using DeadlineWait = std::function<void(std::stop_token cancelled)>;

    explicit StopLink(const std::vector<std::stop_token>& tokens,
                      std::optional<std::chrono::steady_clock::duration> deadline = std::nullopt,
                      DeadlineWait wait = {});
    ~StopLink();
    StopLink(const StopLink&) = delete;
    StopLink& operator=(const StopLink&) = delete;

    std::stop_token token() const { return source_.get_token(); }
    // Whether the deadline, rather than one of the tokens, asked for the stop.
    bool deadlinePassed() const { return deadlinePassed_.load(); }

private:
    struct Forward {
        std::stop_source target;
        void operator()() noexcept { target.request_stop(); }
    };

    std::stop_source source_;
    std::atomic<bool> deadlinePassed_{false};
    std::vector<std::unique_ptr<std::stop_callback<Forward>>> forwards_;
    std::jthread clock_;  // last: stopped and joined before the rest goes
};

}  // namespace telvane
