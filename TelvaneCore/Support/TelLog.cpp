/*
 * Sends each log line to the first of three outputs: a sink installed by setSink, then the systemd
 * journal when its socket is writable, then standard error. Each category logger and signposter is
 * a function-local static, built on first use. The sink sits in a shared pointer guarded by a
 * mutex. Writers take a copy of that pointer under the lock and call it outside the lock.
 * LogCapture installs a sink that stores records for as long as it lives.
 */
#include "TelvaneCore/Support/TelLog.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <syslog.h>
#include <unistd.h>

#include <systemd/sd-journal.h>

namespace telvane {

namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<TelLog::Sink>& sinkSlot() {
    static std::shared_ptr<TelLog::Sink> slot;
    return slot;
}

// The copy keeps the sink alive for the rest of a call even if setSink replaces it meanwhile, and
// the sink runs without the lock held.
std::shared_ptr<TelLog::Sink> currentSink() {
    std::lock_guard lock(sinkMutex());
    return sinkSlot();
}

bool journalReachable() {
    // TELVANE_LOG_TO_STDERR=1 keeps a run's log on its own standard error.
    static const bool reachable = [] {
        const char* toStderr = std::getenv("TELVANE_LOG_TO_STDERR");
        if (toStderr != nullptr && std::string_view(toStderr) == "1") return false;
        return access("/run/systemd/journal/socket", W_OK) == 0;
    }();
    return reachable;
}

int priorityFor(LogLevel level) {
    switch (level) {
        case LogLevel::debug: return LOG_DEBUG;
        case LogLevel::info: return LOG_INFO;
        case LogLevel::notice: return LOG_NOTICE;
        case LogLevel::error: return LOG_ERR;
        case LogLevel::fault: return LOG_CRIT;
    }
    // Reached only for a value outside the enumerators.
    return LOG_NOTICE;
}

void write(LogLevel level, std::string_view category, std::string_view message) {
    if (auto sink = currentSink()) {
        (*sink)(LogRecord{level, std::string(category), std::string(message)});
        return;
    }
    if (journalReachable()) {
        // The journal call takes C strings, and a string_view need not be terminated, so each
        // value is copied first.
        const std::string msg(message);
        const std::string cat(category);
        // The field list ends at the null pointer; subsystem and category travel as fields of
        // their own beside the message.
        sd_journal_send("MESSAGE=%s", msg.c_str(), "PRIORITY=%d", priorityFor(level), "SYSLOG_IDENTIFIER=telvane",
                        "TELVANE_SUBSYSTEM=%s", std::string(TelLog::subsystem).c_str(), "TELVANE_CATEGORY=%s",
                        cat.c_str(), nullptr);
        return;
    }
    // textOf gives "default" for notice, the name EnumText assigns to that level.
    const std::string line = fmt::format("telvane [{}] {}: {}\n", category, textOf(level), message);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

// Debug is never recorded, so Logger::log skips formatting for it.
bool Logger::enabled(LogLevel level) const { return level != LogLevel::debug; }

void Logger::record(LogLevel level, std::string_view message) const { write(level, category_, message); }

bool Signposter::enabled() const {
    static const bool on = [] {
        const char* v = std::getenv("TELVANE_SIGNPOSTS");
        return v != nullptr && std::string_view(v) == "1";
    }();
    return on;
}

// The owner is null when signposts are off, so neither begin nor end is logged.
Signposter::Interval::Interval(const Signposter* owner, std::string name)
    : owner_(owner), name_(std::move(name)), start_(std::chrono::steady_clock::now()) {
    if (owner_) owner_->logger().info("{} begin", name_);
}

Signposter::Interval::Interval(Interval&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)), name_(std::move(other.name_)), start_(other.start_) {}

Signposter::Interval::~Interval() { end(); }

// Runs at most once per interval: owner_ is cleared after logging, so the destructor's call does
// nothing after an explicit end().
void Signposter::Interval::end() {
    if (!owner_) return;
    const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_);
    // Milliseconds with three decimals: an interval named "tick" that lasted 1.5 ms logs "tick end
    // 1.500 ms".
    owner_->logger().info("{} end {:.3f} ms", name_, elapsed.count());
    owner_ = nullptr;
}

#define TELVANE_LOGGER(name, text)        \
    const Logger& TelLog::name() {        \
        static const Logger logger(text); \
        return logger;                    \
    }
TELVANE_LOGGER(app, "app")
TELVANE_LOGGER(store, "store")
TELVANE_LOGGER(catalog, "catalog")
TELVANE_LOGGER(network, "network")
TELVANE_LOGGER(player, "player")
TELVANE_LOGGER(chat, "chat")
TELVANE_LOGGER(plugins, "plugins")
#undef TELVANE_LOGGER

const Signposter& TelLog::catalogSignposter() {
    static const Signposter s("catalog");
    return s;
}

const Signposter& TelLog::watcherSignposter() {
    static const Signposter s("watcher");
    return s;
}

// Console lines skip the journal and go to standard error even when the journal is reachable.
void TelLog::console(std::string_view line) {
    if (auto sink = currentSink()) {
        (*sink)(LogRecord{LogLevel::notice, "console", std::string(line)});
        return;
    }
    const std::string text = std::string(line) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void TelLog::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    // An empty sink stores a null pointer, which sends output back to the journal or standard
    // error.
    sinkSlot() = sink ? std::make_shared<Sink>(std::move(sink)) : nullptr;
}

LogCapture::LogCapture() {
    // Each capture installs its own sink, so a second LogCapture replaces the first's, and
    // whichever is destroyed first clears the sink for both.
    TelLog::setSink([this](const LogRecord& r) {
        std::lock_guard lock(mutex_);
        records_.push_back(r);
    });
}

LogCapture::~LogCapture() { TelLog::setSink(nullptr); }

std::vector<LogRecord> LogCapture::records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

// An empty category returns the messages of every record.
std::vector<std::string> LogCapture::messages(std::string_view category) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& r : records_) {
        if (category.empty() || r.category == category) out.push_back(r.message);
    }
    return out;
}

bool LogCapture::contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& r : records_) {
        if (r.message.find(fragment) != std::string::npos) return true;
    }
    return false;
}

// Counts records, not occurrences: a message holding the fragment twice counts once.
std::size_t LogCapture::count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& r : records_) {
        if (r.message.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

}  // namespace telvane
