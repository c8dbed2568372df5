#pragma once

#include <optional>
#include <string>
#include <vector>

namespace telvane {

// The answer of ToastQueue::append.
struct ToastAdmission {
    enum class Kind {
        shown,      // the key became the toast on screen
        queued,     // the key waits its turn
        duplicate,  // already on screen or waiting: nothing changed
    };

    Kind kind = Kind::duplicate;
    std::optional<std::string> shownKey;  // for `shown`
    std::optional<std::string> dropped;   // for `queued`: pushed out of a full line

    static ToastAdmission shown(std::string key) { return {Kind::shown, std::move(key), std::nullopt}; }
    static ToastAdmission queued(std::optional<std::string> dropped) {
        return {Kind::queued, std::nullopt, std::move(dropped)};
    }
    static ToastAdmission duplicate() { return {}; }

    // Whether the queue now holds the key on this admission's behalf: only
    // then may its owner record what belongs to the key. A duplicate may be
    // a toast already sliding out, whose records are gone and must stay gone.
    bool admitted() const { return kind != Kind::duplicate; }

    bool operator==(const ToastAdmission&) const = default;
};

// Which toast keys are on screen and waiting: one shown, a bounded wait line
// behind it, oldest first. Keys only; the owner keeps what belongs to them.
struct ToastQueue {
    static constexpr int defaultCapacity = 8;

    int capacity = 1;                    // most keys waiting; never below 1
    std::optional<std::string> current;  // on screen
    std::vector<std::string> waiting;    // oldest first
    int dropped = 0;                     // pushed out of a full line so far

    explicit ToastQueue(int capacity = defaultCapacity);

    // Shows the key when nothing is shown, else queues it; a full line drops
    // its oldest key, never the new one. A key already present is a duplicate.
    ToastAdmission append(const std::string& key);

    // The oldest waiting key becomes current (none when nothing waits).
    std::optional<std::string> next();

    // Empties the queue; capacity and the drop count stay.
    void removeAll();

    int depth() const { return static_cast<int>(waiting.size()) + (current ? 1 : 0); }
    bool isEmpty() const { return !current && waiting.empty(); }

    bool operator==(const ToastQueue&) const = default;
};

}  // namespace telvane
