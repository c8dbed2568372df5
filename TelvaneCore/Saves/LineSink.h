#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace telvane {

// The tool's output lines kept for the end of a save: the newest lines, and
// the first lines that pass a test (the destination lines), which survive
// however much output follows. Safe to feed from any thread.
class LineSink {
public:
    static constexpr std::size_t storageCap = 200;
    static constexpr std::size_t pinnedCap = 32;

    explicit LineSink(std::function<bool(const std::string&)> pinning);

    void append(const std::string& line);

    // The pinned lines, then the stored ones.
    std::vector<std::string> kept() const;

private:
    mutable std::mutex lock_;
    std::function<bool(const std::string&)> pinning_;
    std::vector<std::string> storage_;
    std::vector<std::string> pinned_;
};

}  // namespace telvane
