#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace telvane {

// Splits a child process's output, as it arrives in chunks, into lines.
// A carriage return ends a line as a line feed does, so progress output that
// rewrites one terminal line comes out as one line per update. Bytes are
// decoded as UTF-8, ill-formed sequences becoming U+FFFD.
//
// feed() and flush() may be called from any thread; each call is whole, so
// lines keep the order of the bytes. onLine runs under the buffer's lock: it
// must not call back into the same buffer.
class LineBuffer {
public:
    using OnLine = std::function<void(const std::string&)>;

    // A partial line longer than this is handed over early.
    static constexpr std::size_t maxPendingBytes = 65536;

    explicit LineBuffer(OnLine onLine);
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    // Any chunk, possibly empty, possibly cutting a line or a character in two.
    // Empty lines are skipped; lines are passed untrimmed.
    void feed(std::string_view chunk);

    // Emits what is left, trimmed of white space at both ends, unless nothing is.
    void flush();

private:
    OnLine onLine_;
    std::mutex lock_;
    std::string pending_;
};

}  // namespace telvane
