/*
 * Keeps process-wide records of labelled saves behind one mutex: a map from label to its current
 * run of failures, and a running write counter that stamps each failure. `write` runs the body
 * outside the lock, then clears the label on success or bumps its count, error and stamp on
 * failure. `failing` compares those stamps against a value taken from `mark` to list the labels
 * whose latest failure came later.
 */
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

struct Failing {
    long count = 0;
    std::string error;
    std::uint64_t at = 0;  // the write's place in the run
};

// `std::less<>` lets `find` take the `string_view` label without building a `std::string`.
std::map<std::string, Failing, std::less<>>& failures() {
    static std::map<std::string, Failing, std::less<>> map;
    return map;
}

// Writes so far; guarded by failureMutex().
std::uint64_t& writes() {
    static std::uint64_t count = 0;
    return count;
}

// The state folder as the user would type it, "~" for the home folder.
std::string stateFolderForHumans() {
    auto dir = TelvaneSupport::directoryPath();
    if (!dir) return "~/.local/share/Telvane";
    std::string path = dir->string();
    if (auto home = TelvaneSupport::homeFolder()) {
        const std::string h = home->string();
        // Requiring `h + "/"` stops a sibling such as "/home/ab" from matching the home folder
        // "/home/a". For example, "/home/a/.local/share/Telvane" becomes "~/.local/share/Telvane".
        if (!h.empty() && path.starts_with(h + "/")) path = "~" + path.substr(h.size());
    }
    return path;
}

}  // namespace

bool Persist::write(std::string_view label, const std::function<Result<void>()>& body) {
    // The body runs before any lock is taken, so a slow write never holds the failure bookkeeping.
    const Result<void> outcome = body();
    if (outcome) {
        std::lock_guard lock(failureMutex());
        // Successes advance the counter too, so a mark taken afterwards lies past every earlier
        // failure.
        ++writes();
        if (auto it = failures().find(label); it != failures().end()) failures().erase(it);
        return true;
    }
    long count = 0;
    {
        std::lock_guard lock(failureMutex());
        auto [it, inserted] = failures().try_emplace(std::string(label));
        count = ++it->second.count;
        it->second.error = outcome.error().description;
        // The failure's stamp is the counter after this write, its place in the run.
        it->second.at = ++writes();
    }
    TelLog::store().error("{} write failed ({} in a row): {}", label, count, outcome.error().description);
    // Equality, not `>=`: the console line appears once per run, on the third failure, and again
    // only after a success has erased the count.
    if (count == failuresBeforeShout) {
        TelLog::console(fmt::format("Telvane: {} has failed to save {} times running — check {}", label,
                                    failuresBeforeShout, stateFolderForHumans()));
    }
    return false;
}

long Persist::failureCount(std::string_view label) {
    std::lock_guard lock(failureMutex());
    auto it = failures().find(label);
    return it == failures().end() ? 0 : it->second.count;
}

std::uint64_t Persist::mark() {
    std::lock_guard lock(failureMutex());
    return writes();
}

std::vector<Persist::Failure> Persist::failing(std::uint64_t since) {
    std::lock_guard lock(failureMutex());
    std::vector<Failure> out;
    for (const auto& [label, failing] : failures()) {
        // Strictly greater: a failure stamped exactly at the mark happened before `mark()`
        // returned it.
        if (failing.at > since) out.push_back({label, failing.count, failing.error});
    }
    return out;
}

std::string Persist::describe(const std::vector<Failure>& failures) {
    std::string out;
    for (const Failure& failure : failures) {
        if (!out.empty()) out += "; ";
        out += failure.label + " (" + failure.error + ")";
    }
    return out;
}

}  // namespace telvane
