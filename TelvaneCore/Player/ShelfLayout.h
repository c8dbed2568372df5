#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/PipShelf.h"
#include "TelvaneCore/Model/PipShelfItem.h"
#include "TelvaneCore/Model/ShelfPill.h"

namespace telvane {

// Groups the plugins' items into the shelf's pills and sizes them.
namespace ShelfLayout {

inline constexpr double shelfFadeSeconds = 0.2;
inline constexpr double valueFadeSeconds = 0.15;
inline constexpr double tickerSlideSeconds = 0.25;

struct Metrics {
    double pillHeight = 0;
    double padding = 0;
    double gap = 0;
    double fontSize = 0;
    double dotDiameter = 0;
    double ringDiameter = 0;
    double ringLineWidth = 0;
    double hairline = 0;
    double stripInset = 0;
    bool operator==(const Metrics&) const = default;
};

Metrics metrics(PipShelf::SizeClass size);

// One pill per kind that has items to show, in the order stats, ticker,
// clock, whatever the items' order; no ticker in full screen while the chat
// column shows the chat itself.
std::vector<ShelfPill> pills(const std::vector<PipShelfItem>& items, PipShelf::SizeClass size, bool columnShowing);

// The fixed inputs of the preview pills the settings show, one per plugin.
namespace Sample {
inline constexpr std::int64_t unixTime = 1790113630;  // 2026-09-22 21:47:10 UTC
inline constexpr double streamAgeSeconds = 24730;     // 6 h 52 min 10 s
inline constexpr int videoWidth = 1920;
inline constexpr int videoHeight = 1080;
inline constexpr double framesPerSecond = 60;
inline constexpr double droppedPercent = 0.1;
inline constexpr std::string_view tickerAuthor = "@pixelmoth";
inline constexpr std::string_view tickerText = "that build finally went green lol";
inline constexpr double sleepRemainingSeconds = 2280;
inline constexpr double sleepTotalSeconds = 2700;
inline constexpr std::string_view locale = "en_GB";
inline constexpr std::string_view timeZone = "UTC";
}  // namespace Sample

// The plugins' item builders, each fed the sample inputs above for a size
// class. A builder left empty contributes nothing.
struct SampleBuilders {
    std::function<std::vector<PipShelfItem>(PipShelf::SizeClass)> stats;
    std::function<std::vector<PipShelfItem>(PipShelf::SizeClass)> ticker;
    std::function<std::vector<PipShelfItem>(PipShelf::SizeClass)> clock;
};

// The sample items (statistics, ticker, clock) grouped as in a window
// without the chat column.
std::vector<ShelfPill> samplePills(PipShelf::SizeClass size, const SampleBuilders& builders = {});
[[nodiscard]] std::optional<ShelfPill> samplePill(ShelfPill::Kind kind, PipShelf::SizeClass size,
                                                  const SampleBuilders& builders = {});

}  // namespace ShelfLayout

}  // namespace telvane
