#pragma once

// Runs the event loop until a condition holds or a limit passes. wake() ends
// the current wait at once, so measured waits need no polling (and add no
// CPU); `pollEvery` is for conditions that no signal announces.

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

namespace telvane::bench {

class EventWait {
public:
    bool until(const std::function<bool()>& done, std::chrono::steady_clock::duration limit,
               std::optional<std::chrono::milliseconds> pollEvery = std::nullopt) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            if (pollEvery) left = std::min(left, *pollEvery);
            QEventLoop loop;
            loop_ = &loop;
            QTimer::singleShot(left, &loop, &QEventLoop::quit);
            loop.exec();
            loop_ = nullptr;
        }
        return true;
    }
    void wake() {
        if (loop_) loop_->quit();
    }

private:
    QEventLoop* loop_ = nullptr;
};

}  // namespace telvane::bench
