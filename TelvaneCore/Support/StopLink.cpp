/*
 * Forwards a stop request from any of several stop tokens into one owned stop source, and can also
 * fire that source after a deadline from its own thread. The deadline wait can be replaced by a
 * caller's own, and destroying the link stops and joins that thread.
 */
#include "TelvaneCore/Support/StopLink.h"

#include <condition_variable>
#include <mutex>

namespace telvane {

StopLink::StopLink(const std::vector<std::stop_token>& tokens,
                   std::optional<std::chrono::steady_clock::duration> deadline, DeadlineWait wait) {
    for (const std::stop_token& token : tokens) {
        // Tokens that can never be stopped get no callback.
        if (token.stop_possible()) {
            forwards_.push_back(std::make_unique<std::stop_callback<Forward>>(token, Forward{source_}));
        }
    }
    if (!deadline) return;
    if (!wait) {
        // Nothing ever notifies this condition variable and the predicate is always false, so the
        // wait ends only at `until` or when `cancelled` is requested.
        wait = [until = std::chrono::steady_clock::now() + *deadline](std::stop_token cancelled) {
            std::mutex mutex;
            std::condition_variable_any never;
            std::unique_lock lock(mutex);
            never.wait_until(lock, cancelled, until, [] { return false; });
        };
    }
    clock_ = std::jthread([this, wait = std::move(wait)](std::stop_token cancelled) {
        wait(cancelled);
        // The jthread's destructor requests `cancelled`, so a link destroyed early never fires its
        // deadline, and a stop already forwarded from a token is not marked as a passed deadline.
        if (cancelled.stop_requested() || source_.stop_requested()) return;
        deadlinePassed_ = true;
        source_.request_stop();
    });
}

StopLink::~StopLink() = default;

}  // namespace telvane
