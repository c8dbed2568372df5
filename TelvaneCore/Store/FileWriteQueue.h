#pragma once

#include <array>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "TelvaneCore/Support/Result.h"

namespace telvane {

namespace fs = std::filesystem;

// The one serial writer of the state files: every write runs on one thread,
// in the order asked for; each write creates the file's folder and replaces
// the file atomically. Deferred writes skip bytes equal to the last bytes
// written to that path in this run (told by their SHA-256 digest, so the
// queue keeps 32 bytes a file instead of a copy of each).
class FileWriteQueue {
public:
    FileWriteQueue();
    ~FileWriteQueue();  // finishes queued work first
    FileWriteQueue(const FileWriteQueue&) = delete;
    FileWriteQueue& operator=(const FileWriteQueue&) = delete;

    // The process's queue, created on first use; never torn down.
    static FileWriteQueue& shared();

    // Writes before returning (after everything queued earlier); always
    // writes, unless the guard, run on the queue just before the write, fails:
    // then nothing is written and its error comes back. Must not be called
    // from work running on the queue.
    [[nodiscard]] Result<void> writeNow(const std::string& bytes, const fs::path& file,
                                        const std::function<Result<void>()>& guard = {});

    // Encodes on the queue, then writes unless the bytes are unchanged.
    // Failures are reported through Persist under the file's name.
    void write(const fs::path& file, std::function<Result<std::string>()> encode);

    // False when the bytes equal the last bytes recorded for the path (nothing
    // queued); true when a write was queued.
    bool write(const std::string& bytes, const fs::path& file);

    // Returns when all work queued before the call has finished.
    void flush();

    // Runs on the queue's thread each time the last queued write is done,
    // before a later flush returns (encoding a large file frees megabytes
    // that the caller may want handed back). None by default.
    void setOnDrained(std::function<void()> onDrained);

private:
    struct Work {
        std::function<void()> run;
        bool write = true;
    };

    using Digest = std::array<unsigned char, 32>;
    static std::optional<Digest> digestOf(const std::string& bytes);

    void enqueueLocked(std::function<void()> work, bool write = true);
    bool unchangedLocked(const std::string& path, const std::optional<Digest>& digest) const;
    void recordLocked(const std::string& path, const std::optional<Digest>& digest);
    void forgetIfStill(const std::string& path, const std::optional<Digest>& digest);
    void run();

    std::mutex lock_;  // guards lastWritten_, the work list and the drain hook
    std::map<std::string, Digest> lastWritten_;
    std::deque<Work> work_;
    std::size_t writesQueued_ = 0;
    std::function<void()> onDrained_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace telvane
