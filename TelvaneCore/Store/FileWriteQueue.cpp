/*
 * Runs every state-file write on one background thread in the order queued, and remembers the
 * SHA-256 digest of the last bytes sent to each path so that repeated bytes can be skipped.
 * Callers add closures under lock_, and run() takes them one at a time. A digest is recorded
 * before its write and dropped by forgetIfStill when that write fails, so the next identical bytes
 * are written. flush and writeNow block the caller on a promise that their queued item sets.
 */
#include "TelvaneCore/Store/FileWriteQueue.h"

#include <future>

#include <openssl/evp.h>

#include "TelvaneCore/Store/Persist.h"
#include "TelvaneCore/Support/FileIO.h"

namespace telvane {

// thread_ is declared last, so the lock, list and flags are constructed before run() starts on it.
FileWriteQueue::FileWriteQueue() : thread_([this] { run(); }) {}

// run() returns only once stopping_ is set and the list is empty, so join waits for every queued
// item.
FileWriteQueue::~FileWriteQueue() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

FileWriteQueue& FileWriteQueue::shared() {
    // Deliberately never destroyed: writers may still call it during exit.
    static FileWriteQueue* queue = new FileWriteQueue();
    return *queue;
}

void FileWriteQueue::run() {
    for (;;) {
        Work next;
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, [this] { return stopping_ || !work_.empty(); });
            if (work_.empty()) return;  // stopping, and everything is done
            next = std::move(work_.front());
            work_.pop_front();
        }
        // Run outside the lock, because the work itself takes lock_ to record digests and
        // std::mutex is not recursive.
        next.run();
        if (!next.write) continue;
        std::function<void()> onDrained;
        {
            std::lock_guard guard(lock_);
            // Only write items are counted, not flush's marker. The hook is copied under the lock
            // and called outside it, so it may call setOnDrained without deadlock.
            if (--writesQueued_ == 0) onDrained = onDrained_;
        }
        if (onDrained) onDrained();
    }
}

void FileWriteQueue::enqueueLocked(std::function<void()> work, bool write) {
    if (write) ++writesQueued_;
    work_.push_back(Work{std::move(work), write});
    wake_.notify_one();
}

void FileWriteQueue::setOnDrained(std::function<void()> onDrained) {
    std::lock_guard guard(lock_);
    onDrained_ = std::move(onDrained);
}

std::optional<FileWriteQueue::Digest> FileWriteQueue::digestOf(const std::string& bytes) {
    Digest digest{};
    unsigned int length = 0;
    // A failure, or a length other than 32, gives no digest.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != digest.size())
        return std::nullopt;
    return digest;
}

bool FileWriteQueue::unchangedLocked(const std::string& path, const std::optional<Digest>& digest) const {
    const auto it = lastWritten_.find(path);
    return digest && it != lastWritten_.end() && it->second == *digest;
}

void FileWriteQueue::recordLocked(const std::string& path, const std::optional<Digest>& digest) {
    // Bytes without a digest are never taken for unchanged: the next write goes ahead.
    if (digest)
        lastWritten_[path] = *digest;
    else
        lastWritten_.erase(path);
}

void FileWriteQueue::forgetIfStill(const std::string& path, const std::optional<Digest>& digest) {
    std::lock_guard guard(lock_);
    // Erases only while the record is still this write's digest, so a record left by a later write
    // stays.
    if (unchangedLocked(path, digest)) lastWritten_.erase(path);
}

Result<void> FileWriteQueue::writeNow(const std::string& bytes, const fs::path& file,
                                      const std::function<Result<void>()>& guard) {
    std::promise<Result<void>> done;
    auto outcome = done.get_future();
    {
        std::lock_guard locked(lock_);
        // Capturing by reference holds because the caller waits on outcome.get() until done is
        // set; that wait is also why a call from the queue's own thread would never return.
        enqueueLocked([this, &bytes, &file, &guard, &done] {
            if (guard) {
                if (Result<void> allowed = guard(); !allowed) {
                    done.set_value(std::move(allowed));
                    return;
                }
            }
            const std::string path = file.string();
            const auto digest = digestOf(bytes);
            {
                std::lock_guard inner(lock_);
                // There is no unchanged check here, so the bytes are always written, but their
                // digest is recorded so a later deferred write of the same bytes is skipped.
                recordLocked(path, digest);
            }
            Result<void> result = writeFileAtomically(file, bytes);
            if (!result) forgetIfStill(path, digest);
            done.set_value(std::move(result));
        });
    }
    return outcome.get();
}

bool FileWriteQueue::write(const std::string& bytes, const fs::path& file) {
    const std::string path = file.string();
    const auto digest = digestOf(bytes);
    std::lock_guard guard(lock_);
    // Checked at call time, so an identical second call returns false even before the first write
    // reaches disk.
    if (unchangedLocked(path, digest)) return false;
    recordLocked(path, digest);
    // Queued under the lock, so the order of records matches the order of work.
    enqueueLocked([this, bytes, file, path, digest] {
        const bool ok = Persist::write(file.filename().string(), [&] { return writeFileAtomically(file, bytes); });
        if (!ok) forgetIfStill(path, digest);
    });
    return true;
}

void FileWriteQueue::write(const fs::path& file, std::function<Result<std::string>()> encode) {
    std::lock_guard guard(lock_);
    enqueueLocked([this, file, encode = std::move(encode)] {
        const std::string label = file.filename().string();
        const std::string path = file.string();
        std::string bytes;
        const bool encoded = Persist::write(label, [&]() -> Result<void> {
            auto result = encode();
            if (!result) return std::unexpected(result.error());
            bytes = std::move(*result);
            return {};
        });
        // A failed encode is already reported by Persist and records nothing.
        if (!encoded) return;
        const auto digest = digestOf(bytes);
        {
            std::lock_guard inner(lock_);
            // Checked on the queue, because the bytes are unknown until encoding.
            if (unchangedLocked(path, digest)) return;
            recordLocked(path, digest);
        }
        const bool ok = Persist::write(label, [&] { return writeFileAtomically(file, bytes); });
        if (!ok) forgetIfStill(path, digest);
    });
}

void FileWriteQueue::flush() {
    std::promise<void> done;
    auto finished = done.get_future();
    {
        std::lock_guard guard(lock_);
        // As a non-write it leaves writesQueued_ and the drain hook alone; on one FIFO thread it
        // runs only after every earlier item.
        enqueueLocked([&done] { done.set_value(); }, /*write=*/false);
    }
    finished.wait();
}

}  // namespace telvane
