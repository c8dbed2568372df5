/*
 * Keeps a bounded record of tool output under a mutex: up to 32 lines that pass the test, plus the
 * newest 200 lines.
 */
#include "TelvaneCore/Saves/LineSink.h"

namespace telvane {

LineSink::LineSink(std::function<bool(const std::string&)> pinning) : pinning_(std::move(pinning)) {}

void LineSink::append(const std::string& line) {
    std::lock_guard guard(lock_);
    // A pinned line is stored as well, so kept can list it twice.
    if (pinned_.size() < pinnedCap && pinning_ && pinning_(line)) pinned_.push_back(line);
    storage_.push_back(line);
    if (storage_.size() > storageCap) storage_.erase(storage_.begin(), storage_.end() - storageCap);
}

std::vector<std::string> LineSink::kept() const {
    std::lock_guard guard(lock_);
    std::vector<std::string> lines = pinned_;
    lines.insert(lines.end(), storage_.begin(), storage_.end());
    return lines;
}

}  // namespace telvane
