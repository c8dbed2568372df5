#pragma once

// The one logging facility: category loggers and signposters, written to
// the systemd journal when it is reachable and to standard error otherwise.
// There is no log file. Levels are chosen per message; values wrapped in
// `privateValue` (video titles, the user's own paths, full page addresses)
// are redacted in the output.

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "TelvaneCore/Support/AppIdentity.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

enum class LogLevel { debug, info, notice /* the platform's "default" level */, error, fault };

template <>
struct EnumText<LogLevel> {
    static constexpr std::array<std::pair<LogLevel, std::string_view>, 5> names{{
        {LogLevel::debug, "debug"},
        {LogLevel::info, "info"},
        {LogLevel::notice, "default"},
        {LogLevel::error, "error"},
        {LogLevel::fault, "fault"},
    }};
};

template <class T>
struct Private {
    const T& value;
};

template <class T>
Private<T> privateValue(const T& value) {
    return Private<T>{value};
}

struct LogRecord {
    LogLevel level;
    std::string category;
    std::string message;
};

class Logger {
public:
    explicit Logger(std::string category) : category_(std::move(category)) {}

    const std::string& category() const { return category_; }
    bool enabled(LogLevel level) const;

    template <class... Args>
    void log(LogLevel level, fmt::format_string<Args...> format, Args&&... args) const {
        if (!enabled(level)) return;  // nothing is formatted for a disabled level
        record(level, fmt::format(format, std::forward<Args>(args)...));
    }

    template <class... Args>
    void info(fmt::format_string<Args...> format, Args&&... args) const {
        log(LogLevel::info, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    void notice(fmt::format_string<Args...> format, Args&&... args) const {
        log(LogLevel::notice, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    void error(fmt::format_string<Args...> format, Args&&... args) const {
        log(LogLevel::error, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    void fault(fmt::format_string<Args...> format, Args&&... args) const {
        log(LogLevel::fault, format, std::forward<Args>(args)...);
    }

    // Not named emit: that word is a macro wherever Qt's headers are included.
    void record(LogLevel level, std::string_view message) const;

private:
    std::string category_;
};

// Marks intervals ("tick", "discover"). Emits nothing unless signposts are
// switched on (TELVANE_SIGNPOSTS=1); the enclosed work runs the same either way.
class Signposter {
public:
    class Interval {
    public:
        Interval(const Signposter* owner, std::string name);
        Interval(Interval&& other) noexcept;
        Interval& operator=(Interval&&) = delete;
        ~Interval();
        void end();

    private:
        const Signposter* owner_;
        std::string name_;
        std::chrono::steady_clock::time_point start_;
    };

    explicit Signposter(std::string category) : logger_(std::move(category)) {}

    bool enabled() const;
    Interval beginInterval(std::string name) const { return Interval(enabled() ? this : nullptr, std::move(name)); }
    const Logger& logger() const { return logger_; }

private:
    Logger logger_;
};

namespace TelLog {

// Fixed, so the application and the command-line tool log under one name.
inline constexpr std::string_view subsystem = AppIdentity::bundleId;

// The application's own steps: start-up and quit.
const Logger& app();
const Logger& store();
const Logger& catalog();
const Logger& network();
const Logger& player();
const Logger& chat();
const Logger& plugins();
const Signposter& catalogSignposter();
const Signposter& watcherSignposter();

// A plain line for the user's console (standard error), outside the categories.
void console(std::string_view line);

// Tests route every record (console lines use the category "console")
// here instead of the journal; an empty sink restores normal output.
using Sink = std::function<void(const LogRecord&)>;
void setSink(Sink sink);

}  // namespace TelLog

// Collects log records for the life of the object (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogRecord> records() const;
    std::vector<std::string> messages(std::string_view category = {}) const;
    bool contains(std::string_view fragment) const;
    // How many records hold the fragment.
    std::size_t count(std::string_view fragment) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogRecord> records_;
};

}  // namespace telvane

template <class T>
struct fmt::formatter<telvane::Private<T>> : fmt::formatter<std::string_view> {
    template <class Context>
    auto format(const telvane::Private<T>&, Context& ctx) const {
        return fmt::formatter<std::string_view>::format("<private>", ctx);
    }
};
