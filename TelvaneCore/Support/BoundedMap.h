#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

namespace telvane {

// The process's one worker pool for blocking calls.
asio::thread_pool& sharedWorkerPool();

// Runs `fn` once per input, in input order, at most `maxConcurrent` (at
// least one) at a time, and hands each result to `onResult` in the order they
// finish, always on the calling thread. The calling thread works through the
// inputs itself and borrows at most maxConcurrent − 1 pool threads; a helper
// that reaches a thread only after every input was taken does nothing, so a
// caller that already runs on the pool never waits for a queued task and a
// nested map cannot deadlock even a one-thread pool.
// The inputs are taken by value: hand them over with std::move where the
// caller is done with them (a tick's tasks carry every channel's state).
template <class In, class Out>
void boundedMap(asio::thread_pool& pool, std::vector<In> inputs, std::function<Out(const In&)> fn, int maxConcurrent,
                const std::function<void(std::size_t, Out)>& onResult) {
    if (inputs.empty()) return;
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<In> inputs;
        std::function<Out(const In&)> fn;
        std::size_t next = 0;
        int active = 0;  // helpers inside the loop
        std::vector<std::pair<std::size_t, Out>> finished;
    };
    const std::size_t count = inputs.size();
    auto state = std::make_shared<State>();
    state->inputs = std::move(inputs);
    state->fn = std::move(fn);

    // Takes inputs until none is left. Returns when the last taken one is done.
    auto work = [](const std::shared_ptr<State>& s) {
        std::unique_lock lock(s->mutex);
        while (s->next < s->inputs.size()) {
            const std::size_t index = s->next++;
            lock.unlock();
            Out out = s->fn(s->inputs[index]);
            lock.lock();
            s->finished.emplace_back(index, std::move(out));
            s->changed.notify_all();
        }
    };

    const std::size_t width = static_cast<std::size_t>(std::max(maxConcurrent, 1));
    const std::size_t helpers = std::min(width, count) - 1;
    for (std::size_t i = 0; i < helpers; ++i) {
        asio::post(pool, [state, work] {
            {
                std::lock_guard lock(state->mutex);
                if (state->next >= state->inputs.size()) return;
                ++state->active;
            }
            work(state);
            std::lock_guard lock(state->mutex);
            --state->active;
            state->changed.notify_all();
        });
    }

    // The caller works too and hands out results as they come in.
    std::size_t delivered = 0;
    std::unique_lock lock(state->mutex);
    for (;;) {
        while (delivered < state->finished.size()) {
            auto [index, out] = std::move(state->finished[delivered++]);
            lock.unlock();
            onResult(index, std::move(out));
            lock.lock();
        }
        if (delivered == state->inputs.size()) break;
        if (state->next < state->inputs.size()) {
            const std::size_t index = state->next++;
            lock.unlock();
            Out out = state->fn(state->inputs[index]);
            lock.lock();
            state->finished.emplace_back(index, std::move(out));
            continue;
        }
        state->changed.wait(lock);
    }
    // Every input is done; a helper may still be leaving its loop.
    state->changed.wait(lock, [&] { return state->active == 0; });
}

}  // namespace telvane
