/*
 * Checks PipStatsFormat, which turns raw player stats, decode notes and process usage into short
 * display rows. Each row function returns text, or nullopt when its input is missing or not
 * meaningful. lines joins the rows that are present in a fixed order, with each label padded to
 * eight characters. The tests also cover rounding, buffer health tiers, the CPU share between two
 * samples, and that decimal points survive a decimal-comma locale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PlayerTestSupport.h"
#include "TelvaneCore/Player/PipStatsFormat.h"

using namespace telvane;
// The directives below stay within this file when its folder compiles as one unit.
namespace pip_stats_format_test {
using namespace telvane::PipStatsFormat;

namespace {

const double pipStatsFormatInf = std::numeric_limits<double>::infinity();
const double pipStatsFormatNotANumber = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(PipStatsFormat, SingleRows) {
    struct Case {
        const char* name;
        PipStats stats;
        // Points at one row function, so a single table covers all of them with the same stats
        // type.
        std::optional<std::string> (*row)(const PipStats&);
        std::optional<std::string> expected;
    };
    // Rounding shown by the cases. An fps of 29.97 gives "30" and 59.94 gives "59.9": one decimal,
    // with a trailing zero dropped. A buffer of 12.34 gives 12.3s, and negatives clamp to 0s.
    // Rates of 10 Mb/s or more round to whole numbers (9.96 to 10, 10.5 to 11), while lower rates
    // keep one decimal. An unknown codec longer than 20 characters is cut to 19 plus an ellipsis.
    const Case cases[] = {
        {"29.97 fps", {.vw = 1920, .vh = 1080, .fps = 29.97}, resolution, "1920\u00D71080 \u00B7 30fps"},
        {"59.94 fps", {.vw = 1920, .vh = 1080, .fps = 59.94}, resolution, "1920\u00D71080 \u00B7 59.9fps"},
        {"no fps", {.vw = 1920, .vh = 1080}, resolution, "1920\u00D71080"},
        {"zero fps", {.vw = 1920, .vh = 1080, .fps = 0.0}, resolution, "1920\u00D71080"},
        {"zero width", {.vw = 0, .vh = 1080}, resolution, std::nullopt},
        {"buffer 12.34", {.buf = 12.34}, buffer, "12.3s"},
        {"buffer 4.0", {.buf = 4.0}, buffer, "4s"},
        {"negative buffer", {.buf = -2.0}, buffer, "0s"},
        {"tiny negative buffer", {.buf = -0.01}, buffer, "0s"},
        {"infinite buffer", {.buf = pipStatsFormatInf}, buffer, std::nullopt},
        {"rate 1", {.rate = 1.0}, rate, "1\u00D7"},
        {"rate 1.25", {.rate = 1.25}, rate, "1.25\u00D7"},
        {"rate 0.5", {.rate = 0.5}, rate, "0.5\u00D7"},
        {"rate 0", {.rate = 0.0}, rate, std::nullopt},
        {"rate nan", {.rate = pipStatsFormatNotANumber}, rate, std::nullopt},
        {"quality and best", {.q = "hd1080", .qb = "hd2160"}, quality, "hd1080 (best hd2160)"},
        {"quality is best", {.q = "hd1080", .qb = " hd1080\n"}, quality, "hd1080"},
        {"blank quality", {.q = "  ", .qb = "hd2160"}, quality, "best hd2160"},
        {"no quality", {}, quality, std::nullopt},
        {"25.4 Mb/s", {.dl = 25.4}, network, "25 Mb/s"},
        {"9.96 Mb/s", {.dl = 9.96}, network, "10 Mb/s"},
        {"3.4 Mb/s", {.dl = 3.4}, network, "3.4 Mb/s"},
        {"10.5 Mb/s", {.dl = 10.5}, network, "11 Mb/s"},
        {"both states", {.rs = 4, .ns = 2}, state, "ready 4 \u00B7 net 2"},
        {"ready state", {.rs = 4}, state, "ready 4"},
        {"net state", {.ns = 1}, state, "net 1"},
        {"vp9 hdr", {.cod = "vp09.02.10.08 (248) / opus"}, codec, "VP9 HDR \u00B7 248 / Opus"},
        {"av1 10-bit", {.cod = "av01.0.08M.10"}, codec, "AV1 10-bit"},
        {"av1", {.cod = "av01.0.08M"}, codec, "AV1"},
        {"h264 aac", {.cod = " avc1.4d401f (137) / mp4a.40.2"}, codec, "H.264 \u00B7 137 / AAC"},
        {"long group", {.cod = "hev1.1 (12345) (22)"}, codec, "HEVC \u00B7 22"},
        {"unknown 25", {.cod = "abcdefghijklmnopqrstuvwxy"}, codec, "abcdefghijklmnopqrs\u2026"},
        {"unknown 20", {.cod = "abcdefghijklmnopqrst"}, codec, "abcdefghijklmnopqrst"},
        {"blank codec", {.cod = " "}, codec, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(c.row(c.stats), c.expected) << c.name;
}

TEST(PipStatsFormat, Dropped) {
    const PipStats stats{.df = 12, .tf = 3400};
    // 12/3400 is 0.353%, shown as 0.35%. A given percentage replaces the computed one unless it is
    // NaN, and a negative one clamps to 0.00.
    EXPECT_EQ(dropped(stats, std::nullopt), "12/3400 (0.35%)");
    EXPECT_EQ(dropped(stats, 1.5), "12/3400 (1.50%)");
    EXPECT_EQ(dropped(stats, -3.0), "12/3400 (0.00%)");
    EXPECT_EQ(dropped(stats, pipStatsFormatNotANumber), "12/3400 (0.35%)");
    // With a total of zero, no percentage can be computed, so only the raw counts show unless a
    // percentage is given.
    EXPECT_EQ(dropped({.df = 5, .tf = 0}, std::nullopt), "5/0");
    EXPECT_EQ(dropped({.df = 5, .tf = 0}, 2.0), "5/0 (2.00%)");
    // A negative dropped count, or a missing total, yields no row at all.
    EXPECT_EQ(dropped({.df = -1, .tf = 10}, std::nullopt), std::nullopt);
    EXPECT_EQ(dropped({.df = 1}, std::nullopt), std::nullopt);
}

TEST(PipStatsFormat, UsageTexts) {
    const std::pair<std::uint64_t, const char*> memories[] = {
        {512'345'678, "512 MB"}, {999'999'999, "1000 MB"}, {1'000'000'000, "1 GB"}, {1'234'567'890, "1.2 GB"}};
    for (const auto& [bytes, text] : memories) EXPECT_EQ(memory(bytes), text) << bytes;
    EXPECT_EQ(memory(std::nullopt), std::nullopt);
    EXPECT_EQ(cpu(23.5), "24%");
    EXPECT_EQ(cpu(-1.0), std::nullopt);
    EXPECT_EQ(cpu(pipStatsFormatNotANumber), std::nullopt);
    EXPECT_EQ(gpu(14.2), "14% sys");

    // 750,000,000 over 500,000,000 is 1.5, giving 150%. The result is nullopt when the second
    // field does not advance or the first goes backwards.
    EXPECT_EQ(PipProcessUsage::cpuPercentBetween({0, 0}, {750'000'000, 500'000'000}), 150);
    EXPECT_EQ(PipProcessUsage::cpuPercentBetween({0, 10}, {5, 10}), std::nullopt);
    EXPECT_EQ(PipProcessUsage::cpuPercentBetween({10, 0}, {5, 10}), std::nullopt);

    EXPECT_TRUE(usageRows(std::nullopt).empty());
    // The NaN cpu value drops the cpu row, and the other rows keep their order: mem before gpu.
    EXPECT_EQ(usageRows(PipProcessUsage{pipStatsFormatNotANumber, 2'000'000, 3.0}),
              (std::vector<Row>{{"mem", "2 MB"}, {"gpu", "3% sys"}}));
}

TEST(PipStatsFormat, DecodeNoteAndLimit) {
    using M = CodecMarks;
    // The first CodecMarks flag is AV1 and the second VP9, as {true, true} gives "av1+vp9".
    // Without the first marks there is no note, even when refused soft marks are given.
    EXPECT_EQ(decodeNote(M{false, true}, false, false, std::nullopt), "hw vp9");
    EXPECT_EQ(decodeNote(M{}, false, false, std::nullopt), "hw none");
    EXPECT_EQ(decodeNote(std::nullopt, false, false, M{}), std::nullopt);
    EXPECT_EQ(decodeNote(M{true, true}, true, true, M{true, true}),
              "hw av1+vp9 \u00B7 soft av1+vp9 refused \u00B7 h264 forced \u00B7 rejects off");

    using PipDecode::Reason;
    // A thermal limit always shows. A window limit shows only when steering is off or H.264 is in
    // use, and it names which one applies.
    EXPECT_EQ(limit(PipDecodeNote{"hd720", Reason::thermal, false, true}), "hd720 \u00B7 thermal");
    EXPECT_EQ(limit(PipDecodeNote{"hd720", Reason::window, false, true}), std::nullopt);
    EXPECT_EQ(limit(PipDecodeNote{"hd720", Reason::window, false, false}), "hd720 \u00B7 window \u00B7 steering off");
    EXPECT_EQ(limit(PipDecodeNote{"hd720", Reason::window, true, true}), "hd720 \u00B7 window \u00B7 h264");
    EXPECT_EQ(limit(std::nullopt), std::nullopt);
}

TEST(PipStatsFormat, BufferTiers) {
    // 2 s is still thin and 1.99 s is starved. An infinite buffer counts as unknown, like a
    // missing one.
    EXPECT_EQ(bufferTier(5.0), BufferTier::healthy);
    EXPECT_EQ(bufferTier(2.0), BufferTier::thin);
    EXPECT_EQ(bufferTier(1.99), BufferTier::starved);
    EXPECT_EQ(bufferTier(std::nullopt), BufferTier::unknown);
    EXPECT_EQ(bufferTier(pipStatsFormatInf), BufferTier::unknown);
    // Text-to-tier matching is case-sensitive, so "Thin" is not found.
    EXPECT_EQ(enumFromText<BufferTier>("thin"), BufferTier::thin);
    EXPECT_EQ(enumFromText<BufferTier>("Thin"), std::nullopt);
}

TEST(PipStatsFormat, LinesInOrderWithPaddedLabels) {
    const PipStats stats{.vw = 1920,
                         .vh = 1080,
                         .fps = 30.0,
                         .df = 1,
                         .tf = 100,
                         .buf = 3.0,
                         .q = "hd1080",
                         .rs = 4,
                         .cod = "unknowncodecdescription"};
    // The memory, gpu and network rows have no data here and are left out. The 23.5 cpu value
    // rounds to 24%.
    const auto lines = PipStatsFormat::lines(stats, std::nullopt, "hw vp9",
                                             PipDecodeNote{"hd720", PipDecode::Reason::thermal, false, true},
                                             PipProcessUsage{23.5, std::nullopt, std::nullopt});
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "res     1920\u00D71080 \u00B7 30fps",
                         "dropped 1/100 (1.00%)",
                         "buffer  3s",
                         "quality hd1080",
                         "limit   hd720 \u00B7 thermal",
                         "state   ready 4",
                         "codec   unknowncodecdescrip\u2026",
                         "decode  hw vp9",
                         "cpu     24%",
                     }));
    // Per label, the value width the codec row is held to; labels without an entry get 0.
    EXPECT_EQ(valueFloor("codec"), 20);
    EXPECT_EQ(valueFloor("other"), 0);
    EXPECT_EQ(codecFamily("VP9"), "vp9");
    EXPECT_EQ(codecName("mystery"), std::nullopt);
}

TEST(PipStatsFormat, WritesPointsUnderADecimalCommaLocale) {
    // The scope switches the process to a decimal-comma locale when one is installed, and the test
    // is skipped when none is.
    test::DecimalCommaScope locale;
    if (!locale.active) GTEST_SKIP() << "no decimal-comma locale (de_DE, fr_FR) is installed";
    EXPECT_EQ(rate({.rate = 1.25}), "1.25\u00D7");
    EXPECT_EQ(dropped({.df = 12, .tf = 3400}, std::nullopt), "12/3400 (0.35%)");
    EXPECT_EQ(memory(1'234'567'890), "1.2 GB");
}

}  // namespace pip_stats_format_test
