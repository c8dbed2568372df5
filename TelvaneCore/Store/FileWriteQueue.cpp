#include "TelvaneCore/Store/FileWriteQueue.h"

#include <future>

#include "TelvaneCore/Store/Persist.h"
#include "TelvaneCore/Support/FileIO.h"

namespace telvane {

FileWriteQueue::FileWriteQueue() : thread_([this] { run(); }) {}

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
        next.run();
        if (!next.write) continue;
        std::function<void()> onDrained;
        {
            std::lock_guard guard(lock_);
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

void FileWriteQueue::forgetIfStill(const std::string& path, const std::string& bytes) {
    std::lock_guard guard(lock_);
    if (auto it = lastWritten_.find(path); it != lastWritten_.end() && it->second == bytes) lastWritten_.erase(it);
}

Result<void> FileWriteQueue::writeNow(const std::string& bytes, const fs::path& file,
                                      const std::function<Result<void>()>& guard) {
    std::promise<Result<void>> done;
    auto outcome = done.get_future();
    {
        std::lock_guard locked(lock_);
        enqueueLocked([this, &bytes, &file, &guard, &done] {
            if (guard) {
                if (Result<void> allowed = guard(); !allowed) {
                    done.set_value(std::move(allowed));
                    return;
                }
            }
            const std::string path = file.string();
            {
                std::lock_guard inner(lock_);
                lastWritten_[path] = bytes;
            }
            Result<void> result = writeFileAtomically(file, bytes);
            if (!result) forgetIfStill(path, bytes);
            done.set_value(std::move(result));
        });
    }
    return outcome.get();
}

bool FileWriteQueue::write(const std::string& bytes, const fs::path& file) {
    const std::string path = file.string();
    std::lock_guard guard(lock_);
    if (auto it = lastWritten_.find(path); it != lastWritten_.end() && it->second == bytes) return false;
    lastWritten_[path] = bytes;
    // Queued under the lock, so the order of records matches the order of work.
    enqueueLocked([this, bytes, file, path] {
        const bool ok = Persist::write(file.filename().string(), [&] { return writeFileAtomically(file, bytes); });
        if (!ok) forgetIfStill(path, bytes);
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
        if (!encoded) return;
        {
            std::lock_guard inner(lock_);
            if (auto it = lastWritten_.find(path); it != lastWritten_.end() && it->second == bytes) return;
            lastWritten_[path] = bytes;
        }
        const bool ok = Persist::write(label, [&] { return writeFileAtomically(file, bytes); });
        if (!ok) forgetIfStill(path, bytes);
    });
}

void FileWriteQueue::flush() {
    std::promise<void> done;
    auto finished = done.get_future();
    {
        std::lock_guard guard(lock_);
        enqueueLocked([&done] { done.set_value(); }, /*write=*/false);
    }
    finished.wait();
}

}  // namespace telvane
