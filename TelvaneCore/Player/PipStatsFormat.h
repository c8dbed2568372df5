/*
 * Declares the statistics-panel formatters, the constants they share, and the text names of the
 * buffer tiers. The formatters take PipStats, PipDecodeNote and PipProcessUsage values and return
 * optional strings, which rows() and lines() gather. PipStatsOverlay and PipStatsSmoother call
 * lines() and usageRows().
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TelvaneCore/Player/PipDecode.h"
#include "TelvaneCore/Player/PipProcessUsage.h"
#include "TelvaneCore/Player/PipStats.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// The lines of a player window's statistics panel. Every single-value
// function gives nothing when its row is to be left out. Numbers are written
// with a decimal point whatever the user's locale.
namespace PipStatsFormat {

// Unknown covers an absent or non-finite buffer. The other tiers follow the two thresholds below.
enum class BufferTier { healthy, thin, starved, unknown };

// Inclusive: a buffer of exactly this many seconds is healthy.
inline constexpr double healthyBufferSeconds = 5;
// Inclusive lower bound of thin. Anything below it is starved.
inline constexpr double thinBufferSeconds = 2;
// Width each label is padded to in lines(). Every label used is at most this long.
inline constexpr int labelColumn = 7;
// Searched in this order by codecFamily, and the first one found wins.
inline constexpr std::array<std::string_view, 7> codecFamilies{"avc1", "avc3", "vp09", "vp9", "av01", "hev1", "hvc1"};

// Which of the two codecs a report marks.
struct CodecMarks {
    bool av1 = false;
    bool vp9 = false;
    // Defaulted member-wise equality.
    bool operator==(const CodecMarks&) const = default;
};

using Row = std::pair<std::string, std::string>;  // label, value

// "%.<decimals>f" with trailing zeros (and a bare point) removed.
std::string shortDecimal(double value, int decimals);

BufferTier bufferTier(std::optional<double> seconds);

[[nodiscard]] std::optional<std::string> resolution(const PipStats& stats);
// windowPercent, when finite, replaces the ratio of the lifetime counters.
[[nodiscard]] std::optional<std::string> dropped(const PipStats& stats, std::optional<double> windowPercent);
[[nodiscard]] std::optional<std::string> buffer(const PipStats& stats);
[[nodiscard]] std::optional<std::string> rate(const PipStats& stats);
[[nodiscard]] std::optional<std::string> quality(const PipStats& stats);
[[nodiscard]] std::optional<std::string> network(const PipStats& stats);
[[nodiscard]] std::optional<std::string> state(const PipStats& stats);
[[nodiscard]] std::optional<std::string> codec(const PipStats& stats);
[[nodiscard]] std::optional<std::string> limit(const std::optional<PipDecodeNote>& note);
[[nodiscard]] std::optional<std::string> decodeNote(std::optional<CodecMarks> hardware, bool forcedH264,
                                                    bool rejectsWaived, std::optional<CodecMarks> softwareRefused);
[[nodiscard]] std::optional<std::string> cpu(std::optional<double> percent);
[[nodiscard]] std::optional<std::string> memory(std::optional<std::uint64_t> bytes);
[[nodiscard]] std::optional<std::string> gpu(std::optional<double> percent);

std::vector<Row> usageRows(const std::optional<PipProcessUsage>& usage);
std::vector<Row> rows(const PipStats& stats, std::optional<double> droppedWindowPercent,
                      const std::optional<std::string>& decodeNote, const std::optional<PipDecodeNote>& limit,
                      const std::optional<PipProcessUsage>& usage);
std::vector<std::string> lines(const PipStats& stats, std::optional<double> droppedWindowPercent,
                               const std::optional<std::string>& decodeNote, const std::optional<PipDecodeNote>& limit,
                               const std::optional<PipProcessUsage>& usage);

[[nodiscard]] std::optional<std::string> codecFamily(std::string_view description);
[[nodiscard]] std::optional<std::string> codecName(std::string_view description);
// Returns 0 for a label not in its table.
int valueFloor(std::string_view label);

}  // namespace PipStatsFormat

template <>
struct EnumText<PipStatsFormat::BufferTier> {
    using T = PipStatsFormat::BufferTier;
    // The text each tier reads as, one entry for each of the four enumerators.
    static constexpr std::array<std::pair<T, std::string_view>, 4> names{{
        {T::healthy, "healthy"},
        {T::thin, "thin"},
        {T::starved, "starved"},
        {T::unknown, "unknown"},
    }};
};

}  // namespace telvane
