/*
 * Tests a limiter that decides which log lines get written. It lets a burst through, then a steady
 * rate, counts the lines it drops, and reports that count as a line of its own before the next
 * line it passes. `offer` returns the lines to write for one incoming line at a given time, and
 * `droppedLine` gives any pending drop report once. Lines are also flattened to one line, cleaned
 * of control bytes and cut.
 */
#include "TelvaneCore/Support/LogBudget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace telvane {
namespace {

using Lines = std::vector<std::string>;

const Date start = Date{800000000};

TEST(LogBudget, ABurstPassesThenLinesPastTheRateAreDroppedAndCountedOnce) {
    LogBudget budget({300, 3, 1});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(budget.offer("line " + std::to_string(i), start), Lines{"line " + std::to_string(i)});
    EXPECT_TRUE(budget.offer("past the burst", start).empty());
    EXPECT_TRUE(budget.offer("past the burst", start + 0.5).empty());
    EXPECT_EQ(budget.droppedSinceWritten(), 2);
    // A second on, one line goes through, after the count of those dropped.
    EXPECT_EQ(budget.offer("again", start + 1.0), (Lines{"\u2026 2 lines dropped", "again"}));
    EXPECT_EQ(budget.droppedSinceWritten(), 0);
    // This line comes only 0.1 s after the last pass, so it is dropped and counted. `droppedLine`
    // then hands over that count once and clears it.
    EXPECT_TRUE(budget.offer("too soon", start + 1.1).empty());
    EXPECT_EQ(budget.droppedLine(), "\u2026 1 line dropped");
    EXPECT_EQ(budget.droppedLine(), std::nullopt);
}

TEST(LogBudget, ALineIsWrittenOnOneLineAndCut) {
    struct Case {
        const char* name;
        std::string line;
        std::string written;
    };
    const std::vector<Case> cases{
        {"short", "TypeError: x is null", "TypeError: x is null"},
        {"line breaks", "first\nsecond\r\nthird", "first second third"},
        {"controls", std::string("a\x1b[31mb\x07", 9), "a[31mb"},
        {"long", std::string(1000, 'x'), std::string(19, 'x') + "\u2026"},
        {"very long", std::string(8 << 20, 'y'), std::string(19, 'y') + "\u2026"},
        {"ill-formed", "ok \xff\xfe end", "ok \uFFFD\uFFFD end"},
    };
    for (const auto& c : cases) {
        LogBudget budget({20, 5, 1});
        EXPECT_EQ(budget.offer(c.line, start), Lines{c.written}) << c.name;
    }
}

// A page that logs ten thousand long lines a second for a minute.
TEST(LogBudget, AFloodForAMinuteWritesLittle) {
    LogBudget budget;
    const std::string line(2000, 'e');
    std::size_t bytes = 0;
    std::size_t lines = 0;
    // 600000 lines at 10000 per second span 60 seconds. `bytes` adds one per written line for its
    // newline.
    for (int i = 0; i < 600000; ++i) {
        for (const auto& written : budget.offer(line, start + i / 10000.0)) {
            bytes += written.size() + 1;
            ++lines;
        }
    }
    EXPECT_LE(bytes, std::size_t{100} * 1024);
    // The bound allows 20 lines plus two per second: one passed line and one drop report.
    EXPECT_LE(lines, 20u + 2 * 60u);
    const auto last = budget.droppedLine();
    ASSERT_TRUE(last.has_value());
    EXPECT_TRUE(last->ends_with(" lines dropped")) << *last;
}

}  // namespace
}  // namespace telvane
