#include "TelvaneCore/Store/Persist.h"

#include <map>
#include <mutex>

#include "TelvaneCore/Store/TelvaneSupport.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

namespace {

std::mutex& failureMutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, long, std::less<>>& failures() {
    static std::map<std::string, long, std::less<>> map;
    return map;
}

// The state folder as the user would type it, "~" for the home folder.
std::string stateFolderForHumans() {
    auto dir = TelvaneSupport::directoryPath();
    if (!dir) return "~/.local/share/Telvane";
    std::string path = dir->string();
    if (auto home = TelvaneSupport::homeFolder()) {
        const std::string h = home->string();
        if (!h.empty() && path.starts_with(h + "/")) path = "~" + path.substr(h.size());
    }
    return path;
}

}  // namespace

bool Persist::write(std::string_view label, const std::function<Result<void>()>& body) {
    const Result<void> outcome = body();
    if (outcome) {
        std::lock_guard lock(failureMutex());
        if (auto it = failures().find(label); it != failures().end()) failures().erase(it);
        return true;
    }
    long count = 0;
    {
        std::lock_guard lock(failureMutex());
        auto [it, inserted] = failures().try_emplace(std::string(label), 0);
        count = ++it->second;
    }
    TelLog::store().error("{} write failed ({} in a row): {}", label, count, outcome.error().description);
    if (count == failuresBeforeShout) {
        TelLog::console(fmt::format("Telvane: {} has failed to save {} times running — check {}", label,
                                    failuresBeforeShout, stateFolderForHumans()));
    }
    return false;
}

long Persist::failureCount(std::string_view label) {
    std::lock_guard lock(failureMutex());
    auto it = failures().find(label);
    return it == failures().end() ? 0 : it->second;
}

}  // namespace telvane
