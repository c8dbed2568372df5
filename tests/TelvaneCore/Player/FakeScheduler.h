#pragma once

// A player scheduler on a clock the test moves: work runs only inside
// advance(), in the order it falls due.

#include <functional>
#include <map>
#include <utility>

#include "TelvaneCore/Player/PipScheduler.h"

namespace telvane::test {

class FakeScheduler : public PipScheduler {
public:
    explicit FakeScheduler(Date start = Date{700000000}) : now_(start) {}

    Date now() const override { return now_; }

    Token after(double seconds, std::function<void()> work) override {
        const Token token = ++last_;
        due_.emplace(token, Entry{now_ + seconds, std::move(work)});
        return token;
    }

    void cancel(Token token) override { due_.erase(token); }

    // Moves the clock, running each piece of work at its own time; work
    // armed while advancing runs too when it falls due in the span.
    void advance(double seconds) {
        const Date end = now_ + seconds;
        while (true) {
            auto next = due_.end();
            for (auto it = due_.begin(); it != due_.end(); ++it) {
                if (it->second.at <= end && (next == due_.end() || it->second.at < next->second.at)) next = it;
            }
            if (next == due_.end()) break;
            now_ = next->second.at;
            auto work = std::move(next->second.work);
            due_.erase(next);
            work();
        }
        now_ = end;
    }

    // The machine slept for `seconds`: the clock moves on, while the timers,
    // which count only the time it ran, fall due as long after the wake as
    // they would have.
    void wake(double seconds) {
        now_ = now_ + seconds;
        for (auto& [token, entry] : due_) entry.at = entry.at + seconds;
    }

    std::size_t pending() const { return due_.size(); }

private:
    struct Entry {
        Date at;
        std::function<void()> work;
    };
    Date now_;
    Token last_ = 0;
    std::map<Token, Entry> due_;  // by token: equal times run in arming order
};

}  // namespace telvane::test
