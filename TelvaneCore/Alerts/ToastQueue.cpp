/*
 * Keeps toast keys in one shown slot and a bounded wait line. append admits a key or rejects it,
 * next moves the line on when a toast leaves, and removeAll clears both.
 */
#include "TelvaneCore/Alerts/ToastQueue.h"

#include <algorithm>

namespace telvane {

// A capacity of 0 or less becomes 1, so the wait line can always hold one key.
ToastQueue::ToastQueue(int capacity_) : capacity(std::max(capacity_, 1)) {}

ToastAdmission ToastQueue::append(const std::string& key) {
    const bool waits = std::ranges::find(waiting, key) != waiting.end();
    if (!current) {
        // With nothing shown, a key that still waits is reported as a duplicate, so no key is ever
        // held twice.
        if (waits) return ToastAdmission::duplicate();
        current = key;
        return ToastAdmission::shown(key);
    }
    if (*current == key || waits) return ToastAdmission::duplicate();
    // Fullness is measured before the push, so the line briefly holds capacity + 1 and then drops
    // its front. With capacity 8 and 8 waiting, the ninth key stays and the oldest is returned.
    const bool full = static_cast<int>(waiting.size()) >= capacity;
    waiting.push_back(key);
    if (!full) return ToastAdmission::queued(std::nullopt);
    std::string oldest = std::move(waiting.front());
    waiting.erase(waiting.begin());
    ++dropped;
    return ToastAdmission::queued(std::move(oldest));
}

// Returns the new current key, or none when nothing waited, which leaves the queue empty.
std::optional<std::string> ToastQueue::next() {
    if (waiting.empty()) {
        current.reset();
    } else {
        current = std::move(waiting.front());
        waiting.erase(waiting.begin());
    }
    return current;
}

void ToastQueue::removeAll() {
    current.reset();
    waiting.clear();
}

}  // namespace telvane
