/*
 * Reads the kernel's memory pressure file and judges from two readings whether memory was short in
 * between. parse splits the text into lines, hands the fields of the "some" and "full" lines to
 * stallOf, and keeps a reading when either line parsed; read adds a size-bounded file read.
 * wasShort turns the growth of each line's cumulative stall total into a share of the elapsed time
 * and compares that share with its threshold.
 */
#include "TelvaneCore/Player/MemoryPressure.h"

#include <charconv>
#include <cmath>

#include "TelvaneCore/Support/FileIO.h"

namespace telvane::MemoryPressure {

namespace {

// The kernel's file is two short lines; anything longer is not it.
constexpr std::size_t pressureFileLimit = 4096;

template <typename T>
bool readPressureNumber(std::string_view text, T& out) {
    // from_chars must consume the whole value, so "1.5x" or an empty value fails; doubles and the
    // unsigned total each use their own overload.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "avg10=0.00 avg60=0.00 avg300=0.00 total=0"; every field must be there.
std::optional<Stall> stallOf(std::string_view fields) {
    Stall stall;
    int found = 0;
    while (!fields.empty()) {
        const std::size_t space = fields.find(' ');
        const std::string_view field = fields.substr(0, space);
        fields = space == std::string_view::npos ? std::string_view{} : fields.substr(space + 1);
        if (field.empty()) continue;
        const std::size_t equals = field.find('=');
        // A field without "=" makes the whole line unreadable.
        if (equals == std::string_view::npos) return std::nullopt;
        const std::string_view name = field.substr(0, equals);
        const std::string_view value = field.substr(equals + 1);
        bool ok = false;
        if (name == "avg10")
            ok = readPressureNumber(value, stall.avg10);
        else if (name == "avg60")
            ok = readPressureNumber(value, stall.avg60);
        else if (name == "avg300")
            ok = readPressureNumber(value, stall.avg300);
        else if (name == "total")
            ok = readPressureNumber(value, stall.totalMicros);
        else
            continue;  // a field a later kernel adds
        // One known field that does not parse discards the line.
        if (!ok) return std::nullopt;
        ++found;
    }
    if (found != 4) return std::nullopt;
    return stall;
}

double stalledShare(const std::optional<Stall>& before, const std::optional<Stall>& now, double seconds) {
    // A missing line, or a total that went backwards between the readings, counts as no stall.
    if (!before || !now || now->totalMicros < before->totalMicros) return 0;
    // For example, totals of 1,000,000 and 2,500,000 microseconds over 10 seconds give 1.5 / 10 =
    // 0.15, which reaches the 0.10 "some" share.
    return static_cast<double>(now->totalMicros - before->totalMicros) / 1e6 / seconds;
}

}  // namespace

std::optional<Reading> parse(std::string_view text) {
    Reading reading;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::size_t space = line.find(' ');
        // Lines without a space, such as an empty trailing one, are skipped, and kinds other than
        // "some" and "full" are ignored.
        if (space == std::string_view::npos) continue;
        const std::string_view kind = line.substr(0, space);
        if (kind == "some")
            reading.some = stallOf(line.substr(space + 1));
        else if (kind == "full")
            reading.full = stallOf(line.substr(space + 1));
    }
    // A reading with only one line is still kept; the other line counts no stall.
    if (!reading.some && !reading.full) return std::nullopt;
    return reading;
}

std::optional<Reading> read(const std::filesystem::path& file) {
    const auto text = readFileBytes(file, pressureFileLimit);
    if (!text) return std::nullopt;
    return parse(*text);
}

bool wasShort(const Reading& before, const Reading& now, double seconds) {
    // A zero, negative, NaN or infinite interval is rejected before anything is divided by it.
    if (!(seconds > 0) || !std::isfinite(seconds)) return false;
    // Either line reaching its own share is enough.
    return stalledShare(before.some, now.some, seconds) >= someShare ||
           stalledShare(before.full, now.full, seconds) >= fullShare;
}

}  // namespace telvane::MemoryPressure
