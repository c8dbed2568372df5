#include "TelvaneCore/Store/StateDirectoryWatcher.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <future>
#include <system_error>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

namespace {

// The folder's entries changed (files written in place, or written aside and
// renamed over), its attributes changed, or the folder itself went away.
constexpr std::uint32_t directoryMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                        IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// What brings a missing folder back, and what takes the ancestor itself away.
constexpr std::uint32_t ancestorMask = IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr std::uint32_t goneMask = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;
// Walks up and down again while folders come back under the walk; a tree that
// keeps changing still ends it, and its events start the next.
constexpr int maxWalks = 64;

// The serial queue's label would be the bundle identifier + ".statewatch";
// a thread name holds 15 bytes, so the thread carries the last part.
constexpr const char* threadName = "statewatch";

fs::path normalised(fs::path directory) {
    std::error_code ec;
    fs::path absolute = fs::absolute(directory, ec);
    if (ec) absolute = std::move(directory);
    absolute = absolute.lexically_normal();
    if (absolute.filename().empty() && absolute.has_parent_path() && absolute != absolute.root_path()) {
        absolute = absolute.parent_path();  // "…/Telvane/" names the same folder as "…/Telvane"
    }
    return absolute;
}

void logUnwatchable() { TelLog::store().error("could not watch the state directory for other-machine edits"); }

}  // namespace

StateDirectoryWatcher::StateDirectoryWatcher(fs::path directory, double coalescing, OnChange onChange)
    : directory_(normalised(std::move(directory))),
      interval_(coalescing),
      onChange_(std::move(onChange)),
      wakeDescriptor_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      thread_([this] { run(); }) {
    ::pthread_setname_np(thread_.native_handle(), threadName);
}

StateDirectoryWatcher::~StateDirectoryWatcher() {
    stop();
    {
        std::lock_guard guard(queueLock_);
        quitting_ = true;
    }
    if (wakeDescriptor_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(wakeDescriptor_, &one, sizeof one);
    }
    thread_.join();
    if (wakeDescriptor_ >= 0) ::close(wakeDescriptor_);
}

bool StateDirectoryWatcher::start() {
    bool watching = false;
    perform([&] { watching = startOnThread(); });
    return watching;
}

void StateDirectoryWatcher::stop() {
    perform([&] { stopOnThread(); });
}

void StateDirectoryWatcher::setWalkStepForTesting(WalkStep step) {
    perform([&] { walkStep_ = std::move(step); });
}

bool StateDirectoryWatcher::reportPendingForTesting() {
    bool pending = false;
    perform([&] {
        if (descriptor_ >= 0) readEvents();
        pending = pending_.has_value();
    });
    return pending;
}

// Runs `work` on the watcher's thread and waits for it; inline when already there.
void StateDirectoryWatcher::perform(const std::function<void()>& work) {
    if (std::this_thread::get_id() == thread_.get_id()) {
        work();
        return;
    }
    std::promise<void> done;
    auto finished = done.get_future();
    {
        std::lock_guard guard(queueLock_);
        work_.emplace_back([&] {
            work();
            done.set_value();
        });
    }
    if (wakeDescriptor_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(wakeDescriptor_, &one, sizeof one);
    }
    finished.wait();
}

void StateDirectoryWatcher::run() {
    for (;;) {
        int timeout = -1;
        if (wakeDescriptor_ < 0) timeout = 20;  // no wake-up descriptor: look for work regularly
        if (pending_) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*pending_ - Clock::now()).count();
            const int due = static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
            timeout = timeout < 0 ? due : std::min(timeout, due);
        }
        pollfd fds[2] = {{wakeDescriptor_, POLLIN, 0}, {descriptor_, POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeout);  // negative descriptors are skipped
        if (ready < 0 && errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(20));  // never spin

        if (wakeDescriptor_ >= 0 && (fds[0].revents & POLLIN)) {
            std::uint64_t count = 0;
            [[maybe_unused]] auto got = ::read(wakeDescriptor_, &count, sizeof count);
        }
        for (;;) {
            std::function<void()> work;
            {
                std::lock_guard guard(queueLock_);
                if (work_.empty()) {
                    if (quitting_) return;
                    break;
                }
                work = std::move(work_.front());
                work_.pop_front();
            }
            work();
        }

        if (descriptor_ >= 0 && fds[1].fd == descriptor_ && (fds[1].revents & POLLIN)) readEvents();

        if (pending_ && Clock::now() >= *pending_) {
            pending_.reset();
            if (onChange_) onChange_();
        }
    }
}

bool StateDirectoryWatcher::startOnThread() {
    if (descriptor_ >= 0) return true;

    std::error_code ignored;
    fs::create_directories(directory_, ignored);  // the watch that follows decides

    descriptor_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor_ < 0) {
        logUnwatchable();
        return false;
    }
    if (!watchDirectory()) {
        ::close(descriptor_);
        descriptor_ = -1;
        logUnwatchable();
        return false;
    }
    return true;
}

void StateDirectoryWatcher::stopOnThread() {
    pending_.reset();
    if (descriptor_ >= 0) ::close(descriptor_);  // takes every watch with it
    descriptor_ = -1;
    directoryWatch_ = -1;
    ancestorWatch_ = -1;
    awaitedName_.clear();
}

void StateDirectoryWatcher::readEvents() {
    alignas(inotify_event) char buffer[16 * 1024];
    bool changed = false;
    bool mustRearm = false;
    for (;;) {
        const ssize_t length = ::read(descriptor_, buffer, sizeof buffer);
        if (length <= 0) break;  // EAGAIN: drained
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);

            if (event->mask & IN_Q_OVERFLOW) {  // events were lost: assume the worst
                changed = true;
                mustRearm = true;
            } else if (directoryWatch_ >= 0 && event->wd == directoryWatch_) {
                changed = true;
                if (event->mask & goneMask) {
                    // A folder moved away keeps its watch; the path is what counts.
                    if (event->mask & IN_MOVE_SELF) ::inotify_rm_watch(descriptor_, directoryWatch_);
                    directoryWatch_ = -1;
                    mustRearm = true;
                }
            } else if (ancestorWatch_ >= 0 && event->wd == ancestorWatch_) {
                if (event->mask & goneMask) {
                    if (event->mask & IN_MOVE_SELF) ::inotify_rm_watch(descriptor_, ancestorWatch_);
                    ancestorWatch_ = -1;
                    mustRearm = true;
                } else if (event->len > 0 && awaitedName_ == event->name) {
                    mustRearm = true;
                }
            }
            // Anything else belongs to a watch already given up.
        }
    }
    if (mustRearm && rearm()) changed = true;
    if (changed) noteChange();
}

// Follows the path after the folder went away. True when a folder is watched
// there again (its arrival is a change of its own).
bool StateDirectoryWatcher::rearm() {
    if (descriptor_ < 0) return false;
    if (directoryWatch_ >= 0) {
        // Still attached: after a lost event queue, make sure it is the folder at the path.
        if (::inotify_add_watch(descriptor_, directory_.c_str(), directoryMask) == directoryWatch_) return false;
        ::inotify_rm_watch(descriptor_, directoryWatch_);
        directoryWatch_ = -1;
    }
    // Up to the nearest folder there is, and down again while the entry awaited
    // there exists already: made before its parent was watched, its creation
    // is never reported, and nothing else would lead back to the folder.
    for (int walk = 0; walk < maxWalks; ++walk) {
        if (watchDirectory()) return true;
        const std::optional<fs::path> awaited = watchNearestAncestor();
        std::error_code ec;
        if (!awaited || !fs::is_directory(*awaited, ec)) return false;
    }
    return watchDirectory();
}

bool StateDirectoryWatcher::watchDirectory() {
    const int watch = ::inotify_add_watch(descriptor_, directory_.c_str(), directoryMask);
    if (watch < 0) return false;
    directoryWatch_ = watch;
    dropAncestorWatch();
    return true;
}

// Watches the nearest existing ancestor; returns the entry in it that leads to the folder.
std::optional<fs::path> StateDirectoryWatcher::watchNearestAncestor() {
    dropAncestorWatch();
    fs::path child = directory_;
    while (child.has_parent_path() && child != child.root_path()) {
        const fs::path ancestor = child.parent_path();
        const int watch = ::inotify_add_watch(descriptor_, ancestor.c_str(), ancestorMask);
        if (watch >= 0) {
            ancestorWatch_ = watch;
            awaitedName_ = child.filename().string();
            return child;
        }
        if (walkStep_) walkStep_(ancestor);
        child = ancestor;
    }
    logUnwatchable();  // nothing on the way can be watched: changes go unseen until the next start()
    return std::nullopt;
}

void StateDirectoryWatcher::dropAncestorWatch() {
    if (ancestorWatch_ >= 0) ::inotify_rm_watch(descriptor_, ancestorWatch_);
    ancestorWatch_ = -1;
    awaitedName_.clear();
}

// A burst of changes makes one report, `interval` after its last change.
void StateDirectoryWatcher::noteChange() {
    if (descriptor_ < 0) return;
    pending_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval_));
}

}  // namespace telvane
