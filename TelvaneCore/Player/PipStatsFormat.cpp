/*
 * Turns a statistics sample, plus optional decode, limit and process-usage notes, into labelled
 * text rows for a player window's statistics panel. Each single-value formatter checks its own
 * inputs and returns nothing when its row should be left out. rows() calls them in a fixed order,
 * keeps the present values and appends the usage rows, and lines() pads each label to one column.
 * Codec descriptions are matched against codecFamilies to get a short codec name, and the format
 * number and audio codec are added to it. valueFloor gives a per-label width, which codec() also
 * uses to cut descriptions it cannot name.
 */
#include "TelvaneCore/Player/PipStatsFormat.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "TelvaneCore/Support/Text.h"

namespace telvane::PipStatsFormat {

namespace {

// Rejects an absent value, NaN, infinity, zero and negatives alike, so a row built on it appears
// only for a real positive reading.
bool isPositive(std::optional<double> value) { return value && std::isfinite(*value) && *value > 0; }

// Half away from zero, as a whole number.
std::string rounded(double value) { return fmt::format("{:.0f}", std::round(value)); }

// Whitespace-only text counts as absent, so quality() and codec() drop a blank field instead of
// showing an empty value.
std::optional<std::string> trimmedOrNone(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string t = text::trimmed(*text);
    if (t.empty()) return std::nullopt;
    return t;
}

// The parts of the family token: from the family's first occurrence up to a
// delimiter, split at ".", empty pieces dropped.
std::vector<std::string_view> tokenParts(std::string_view lower, std::string_view family) {
    // Precondition: family occurs in lower, which codecName guarantees by taking it from
    // codecFamily on the same lowercased text. Example: `codecs="av01.0.08m.10"` gives the token
    // av01.0.08m.10 and the parts av01, 0, 08m, 10.
    std::string_view token = lower.substr(lower.find(family));
    // find_first_of returns npos when there is no delimiter, and the min then keeps the whole
    // remainder.
    token = token.substr(0, std::min(token.find_first_of(" (),;\"'/"), token.size()));
    std::vector<std::string_view> parts;
    while (!token.empty()) {
        const std::size_t dot = std::min(token.find('.'), token.size());
        // A zero-length piece, as between two adjacent dots or after a leading dot, is skipped
        // rather than stored.
        if (dot > 0) parts.push_back(token.substr(0, dot));
        // When no dot is left, dot equals the size, and the min stops dot + 1 from removing past
        // the end.
        token.remove_prefix(std::min(dot + 1, token.size()));
    }
    return parts;
}

// The first parenthesised group of one to four digits.
std::optional<std::string> formatNumber(std::string_view text) {
    constexpr std::size_t none = std::string_view::npos;
    // Only the most recent "(" counts, so in "((12)" the inner group is tested. A group that fails
    // resets open, and the scan goes on to the next pair.
    std::size_t open = none;  // just past the last unclosed "("
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            open = i + 1;
        } else if (text[i] == ')' && open != none) {
            const std::string_view group = text.substr(open, i - open);
            open = none;
            // A group qualifies only if it is one to four ASCII digits. "(12345)" and "(hd)" are
            // passed over, so "vp9 (hd) (248)" yields "248".
            if (!group.empty() && group.size() <= 4 &&
                std::all_of(group.begin(), group.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                return std::string(group);
            }
        }
    }
    return std::nullopt;
}

// Only the text after the first " / " is searched, checked in the order shown. For example,
// "avc1.4d401f (137) / mp4a.40.2 (140)" gives AAC. Both ec-3 and ac-3 read as AC-3.
std::optional<std::string> audioName(std::string_view text) {
    const std::size_t slash = text.find(" / ");
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string audio = text::lowercased(text.substr(slash + 3));
    if (audio.find("mp4a") != std::string::npos) return "AAC";
    if (audio.find("opus") != std::string::npos) return "Opus";
    if (audio.find("vorbis") != std::string::npos) return "Vorbis";
    if (audio.find("ec-3") != std::string::npos || audio.find("ac-3") != std::string::npos) return "AC-3";
    return std::nullopt;
}

// Gives "av1", "vp9", "av1+vp9", or an empty string when neither mark is set.
std::string joinedMarks(const CodecMarks& marks) {
    std::string out;
    if (marks.av1) out = "av1";
    if (marks.vp9) out += out.empty() ? "vp9" : "+vp9";
    return out;
}

}  // namespace

// Examples: (2.50, 2) gives "2.50" and then "2.5"; (3.0, 1) gives "3.0", then "3.", then "3".
std::string shortDecimal(double value, int decimals) {
    std::string text = fmt::format("{:.{}f}", value, decimals);
    // The point check keeps an integer result such as "100" from decimals 0 from losing its own
    // zeros.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.ends_with('.')) text.pop_back();
    }
    return text;
}

// Both thresholds are inclusive: 5 is healthy, 4.9 and 2 are thin, and anything below 2, negatives
// included, is starved. Absent or non-finite input is unknown.
BufferTier bufferTier(std::optional<double> seconds) {
    if (!seconds || !std::isfinite(*seconds)) return BufferTier::unknown;
    if (*seconds >= healthyBufferSeconds) return BufferTier::healthy;
    if (*seconds >= thinBufferSeconds) return BufferTier::thin;
    return BufferTier::starved;
}

std::optional<std::string> resolution(const PipStats& stats) {
    // Both dimensions must be at least 1. The frame rate is added only when it is positive, for
    // example "1920×1080 · 30fps" from 29.97, since one decimal rounds to 30.0 and the zero is
    // trimmed.
    if (!stats.vw || !stats.vh || *stats.vw < 1 || *stats.vh < 1) return std::nullopt;
    std::string text = fmt::format("{}\u00D7{}", *stats.vw, *stats.vh);
    if (isPositive(stats.fps)) text += " \u00B7 " + shortDecimal(*stats.fps, 1) + "fps";
    return text;
}

// A finite window percentage is preferred over the lifetime ratio, and a negative one is shown as
// 0. With no window and tf == 0 only the counts are shown, avoiding a division by zero. Example: 3
// of 1200 gives "3/1200 (0.25%)".
std::optional<std::string> dropped(const PipStats& stats, std::optional<double> windowPercent) {
    if (!stats.df || !stats.tf || *stats.df < 0 || *stats.tf < 0) return std::nullopt;
    double percent = 0;
    if (windowPercent && std::isfinite(*windowPercent)) {
        percent = std::max(*windowPercent, 0.0);
    } else if (*stats.tf == 0) {
        return fmt::format("{}/{}", *stats.df, *stats.tf);
    } else {
        percent = static_cast<double>(*stats.df) * 100 / static_cast<double>(*stats.tf);
    }
    return fmt::format("{}/{} ({:.2f}%)", *stats.df, *stats.tf, percent);
}

std::optional<std::string> buffer(const PipStats& stats) {
    if (!stats.buf || !std::isfinite(*stats.buf)) return std::nullopt;
    // A negative buffer shows as "0s". Otherwise one decimal is used with zeros trimmed, so 4.0
    // reads "4s".
    return shortDecimal(*stats.buf > 0 ? *stats.buf : 0.0, 1) + "s";
}

std::optional<std::string> rate(const PipStats& stats) {
    if (!isPositive(stats.rate)) return std::nullopt;
    // Two decimals, trimmed: 1.25 gives "1.25×" and 2.0 gives "2×".
    return shortDecimal(*stats.rate, 2) + "\u00D7";
}

std::optional<std::string> quality(const PipStats& stats) {
    const auto current = trimmedOrNone(stats.q);
    const auto best = trimmedOrNone(stats.qb);
    // Best is shown beside current only when the two differ after trimming. If only best is known
    // the row reads "best 1080p".
    if (current && best && *current != *best) return *current + " (best " + *best + ")";
    if (current) return current;
    if (best) return "best " + *best;
    return std::nullopt;
}

std::optional<std::string> limit(const std::optional<PipDecodeNote>& note) {
    if (!note) return std::nullopt;
    // The ordinary ceiling of the window's own size is not worth a row.
    if (note->applied && note->reason == PipDecode::Reason::window && !note->forcedH264) return std::nullopt;
    // The level, then the reason's text, then any flags, each joined by a middle dot.
    std::string text = note->level + " \u00B7 " + std::string(textOf(note->reason));
    if (!note->applied) text += " \u00B7 steering off";
    if (note->forcedH264) text += " \u00B7 h264";
    return text;
}

std::optional<std::string> network(const PipStats& stats) {
    if (!isPositive(stats.dl)) return std::nullopt;
    // From 10 up the rate is a whole number (12.6 gives "13 Mb/s"). Below 10 it has one trimmed
    // decimal (2.5 gives "2.5 Mb/s").
    return (*stats.dl >= 10 ? rounded(*stats.dl) : shortDecimal(*stats.dl, 1)) + " Mb/s";
}

std::optional<std::string> state(const PipStats& stats) {
    if (stats.rs && stats.ns) return fmt::format("ready {} \u00B7 net {}", *stats.rs, *stats.ns);
    if (stats.rs) return fmt::format("ready {}", *stats.rs);
    if (stats.ns) return fmt::format("net {}", *stats.ns);
    return std::nullopt;
}

std::optional<std::string> codec(const PipStats& stats) {
    const auto description = trimmedOrNone(stats.cod);
    if (!description) return std::nullopt;
    // Only a recognised family gets the short name with its format number and audio codec
    // appended.
    if (auto name = codecName(*description)) {
        if (auto number = formatNumber(*description)) *name += " \u00B7 " + *number;
        if (auto audio = audioName(*description)) *name += " / " + *audio;
        return name;
    }
    // An unrecognised description longer than the codec floor of 20 graphemes keeps 19 and gains
    // an ellipsis, giving 20 in all.
    const auto floor = static_cast<std::size_t>(valueFloor("codec"));
    if (text::graphemeCount(*description) > floor) return text::graphemePrefix(*description, floor - 1) + "\u2026";
    return description;
}

// The hardware part appears whenever hardware is known, even as "hw none". The software part
// appears only if it marks a codec. Example: hardware {vp9} with forcedH264 gives "hw vp9 · h264
// forced".
std::optional<std::string> decodeNote(std::optional<CodecMarks> hardware, bool forcedH264, bool rejectsWaived,
                                      std::optional<CodecMarks> softwareRefused) {
    std::vector<std::string> parts;
    if (hardware) {
        const std::string marked = joinedMarks(*hardware);
        parts.push_back("hw " + (marked.empty() ? std::string("none") : marked));
    }
    if (softwareRefused && (softwareRefused->av1 || softwareRefused->vp9))
        parts.push_back("soft " + joinedMarks(*softwareRefused) + " refused");
    if (forcedH264) parts.emplace_back("h264 forced");
    if (rejectsWaived) parts.emplace_back("rejects off");
    if (parts.empty()) return std::nullopt;
    std::string joined = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) joined += " \u00B7 " + parts[i];
    return joined;
}

std::optional<std::string> cpu(std::optional<double> percent) {
    // Zero is kept as "0%". Only negative, non-finite or absent values drop the row.
    if (!percent || !std::isfinite(*percent) || *percent < 0) return std::nullopt;
    return rounded(*percent) + "%";
}

std::optional<std::string> gpu(std::optional<double> percent) {
    if (!percent || !std::isfinite(*percent) || *percent < 0) return std::nullopt;
    return rounded(*percent) + "% sys";
}

std::optional<std::string> memory(std::optional<std::uint64_t> bytes) {
    if (!bytes) return std::nullopt;
    // Decimal units. 999,999,999 bytes rounds to "1000 MB", while 1,000,000,000 switches to "1
    // GB", and 1.5e9 reads "1.5 GB".
    if (*bytes > 999'999'999) return shortDecimal(static_cast<double>(*bytes) / 1e9, 1) + " GB";
    return rounded(static_cast<double>(*bytes) / 1e6) + " MB";
}

// The order is cpu, mem, gpu. PipStatsOverlay compares these rows to decide whether a usage change
// is visible.
std::vector<Row> usageRows(const std::optional<PipProcessUsage>& usage) {
    std::vector<Row> out;
    if (!usage) return out;
    if (auto v = cpu(usage->cpuPercent)) out.emplace_back("cpu", std::move(*v));
    if (auto v = memory(usage->memoryBytes)) out.emplace_back("mem", std::move(*v));
    if (auto v = gpu(usage->gpuPercent)) out.emplace_back("gpu", std::move(*v));
    return out;
}

std::vector<Row> rows(const PipStats& stats, std::optional<double> droppedWindowPercent,
                      const std::optional<std::string>& decodeNote, const std::optional<PipDecodeNote>& limitNote,
                      const std::optional<PipProcessUsage>& usage) {
    std::vector<Row> out;
    // Values that are absent add no row, so the panel shows only what is known, in the order of
    // the calls below.
    const auto add = [&](const char* label, std::optional<std::string> value) {
        if (value) out.emplace_back(label, std::move(*value));
    };
    add("res", resolution(stats));
    add("dropped", dropped(stats, droppedWindowPercent));
    add("buffer", buffer(stats));
    add("rate", rate(stats));
    add("quality", quality(stats));
    add("limit", limit(limitNote));
    add("net", network(stats));
    add("state", state(stats));
    add("codec", codec(stats));
    // The decode note arrives already formatted, normally from decodeNote(), and is passed through
    // as given.
    add("decode", decodeNote);
    for (auto& row : usageRows(usage)) out.push_back(std::move(row));
    return out;
}

std::vector<std::string> lines(const PipStats& stats, std::optional<double> droppedWindowPercent,
                               const std::optional<std::string>& decodeNote,
                               const std::optional<PipDecodeNote>& limitNote,
                               const std::optional<PipProcessUsage>& usage) {
    std::vector<std::string> out;
    for (const auto& [label, value] : rows(stats, droppedWindowPercent, decodeNote, limitNote, usage)) {
        std::string line = label;
        // Labels are padded to labelColumn (7) and followed by one space, so "res" becomes "res"
        // plus five spaces before its value. A longer label is kept whole, which moves its value
        // to the right.
        line.resize(std::max(label.size(), static_cast<std::size_t>(labelColumn)), ' ');
        out.push_back(line + " " + value);
    }
    return out;
}

// Returns the first entry of codecFamilies found anywhere in the lowercased text, so list order
// decides when a description names two families.
std::optional<std::string> codecFamily(std::string_view description) {
    const std::string lower = text::lowercased(description);
    for (const auto family : codecFamilies) {
        if (lower.find(family) != std::string::npos) return std::string(family);
    }
    return std::nullopt;
}

std::optional<std::string> codecName(std::string_view description) {
    const auto family = codecFamily(description);
    if (!family) return std::nullopt;
    const std::string lower = text::lowercased(description);
    // tokenParts runs before the family checks because its precondition holds here: the family was
    // found in this same text.
    const auto parts = tokenParts(lower, *family);
    if (family == "avc1" || family == "avc3") return "H.264";
    if (family == "vp09" || family == "vp9") return parts.size() >= 2 && parts[1] == "02" ? "VP9 HDR" : "VP9";
    if (family == "av01") {
        // The fourth part is the bit depth, as in av01.0.08m.10.
        if (parts.size() >= 4 && parts[3] == "10") return "AV1 10-bit";
        if (parts.size() >= 4 && parts[3] == "12") return "AV1 12-bit";
        return "AV1";
    }
    // The only families left are hev1 and hvc1.
    return "HEVC";
}

// A linear search through a fixed table. A label that is not listed gets 0.
int valueFloor(std::string_view label) {
    static constexpr std::array<std::pair<std::string_view, int>, 13> floors{{
        {"res", 20},
        {"dropped", 20},
        {"buffer", 7},
        {"rate", 6},
        {"quality", 14},
        {"net", 9},
        {"state", 14},
        {"limit", 24},
        {"decode", 24},
        {"codec", 20},
        {"cpu", 5},
        {"mem", 7},
        {"gpu", 9},
    }};
    for (const auto& [name, width] : floors) {
        if (name == label) return width;
    }
    return 0;
}

}  // namespace telvane::PipStatsFormat
