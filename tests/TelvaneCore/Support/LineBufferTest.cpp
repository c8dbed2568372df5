/*
 * Tests a buffer that turns byte chunks into whole lines and hands each finished line to the
 * callback it was built with. The fixture records every line handed over in `lines`, so each test
 * feeds chunks and compares the recorded list. Across these cases a line ends at either a newline
 * or a carriage return, and blank lines are not handed over. Malformed UTF-8 comes out as the
 * replacement character. Pending text is held until a separator arrives, until it grows past
 * `maxPendingBytes`, or until `flush` is called.
 */
#include "TelvaneCore/Support/LineBuffer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

namespace telvane {
namespace {

class LineBufferTest : public ::testing::Test {
protected:
    std::vector<std::string> lines;
    // Declared after `lines`, so the vector exists before the callback that appends to it can run.
    LineBuffer buffer{[this](const std::string& line) { lines.push_back(line); }};

    void feedAll(const std::vector<std::string>& chunks) {
        for (const auto& chunk : chunks) buffer.feed(chunk);
    }
};

TEST_F(LineBufferTest, SplitsChunksIntoLines) {
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<std::string> expected;
    };
    // Unterminated text is never handed over by `feed`, so "one\ntwo\nthree" yields only two
    // lines. A "\r\n" pair yields one line, not one line plus a blank one.
    const std::vector<Case> cases = {
        {"line across chunks", {"a", "b\n"}, {"ab"}},
        {"carriage returns and CRLF", {"x\ry\r\n"}, {"x", "y"}},
        {"several lines in one chunk", {"one\ntwo\nthree"}, {"one", "two"}},
        {"empty chunks and blank lines", {"", "\n\n", "", "z\n"}, {"z"}},
        {"character split across chunks", {"caf\xC3", "\xA9\n"}, {"caf\xC3\xA9"}},
        {"four-byte character in single bytes", {"\xF0", "\x9F", "\x98", "\x80", "!\n"}, {"\xF0\x9F\x98\x80!"}},
        {"invalid byte",
         {"a\xFF"
          "b\n"},
         {"a\xEF\xBF\xBD"
          "b"}},
        {"truncated sequence before separator", {"a\xE2\x82\n"}, {"a\xEF\xBF\xBD"}},
        {"spaces kept", {"   \n"}, {"   "}},
        {"progress updates", {"10%\r20%\r", "30%\r"}, {"10%", "20%", "30%"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        // Each case gets a fresh buffer, because the fixture's buffer would carry unfinished text,
        // such as the "three" left pending by an earlier case, into the next one.
        LineBuffer fresh([this](const std::string& line) { lines.push_back(line); });
        for (const auto& chunk : c.chunks) fresh.feed(chunk);
        EXPECT_EQ(lines, c.expected);
    }
}

TEST_F(LineBufferTest, OverlongPartialLineIsHandedOverAtOnce) {
    // 70000 bytes is more than the pending limit, so the buffer hands the partial line over
    // without waiting for a separator. The later "bc\n" then starts a new line.
    buffer.feed(std::string(70000, 'a'));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string(70000, 'a'));
    buffer.feed("bc\n");
    EXPECT_EQ(lines, (std::vector<std::string>{std::string(70000, 'a'), "bc"}));
}

TEST_F(LineBufferTest, ExactlyTheLimitStaysPending) {
    // A pending line of exactly the limit is not yet over it, so nothing is handed over until the
    // newline arrives.
    buffer.feed(std::string(LineBuffer::maxPendingBytes, 'a'));
    EXPECT_TRUE(lines.empty());
    buffer.feed("\n");
    EXPECT_EQ(lines, (std::vector<std::string>{std::string(LineBuffer::maxPendingBytes, 'a')}));
}

// The early hand-over must not cut a character in two: the cut-off first
// bytes wait for the rest, whatever their number.
TEST_F(LineBufferTest, OverlongLineKeepsACutCharacterWhole) {
    const std::string euro = "\xE2\x82\xAC";
    const std::string grin = "\xF0\x9F\x98\x80";
    struct Case {
        std::string character;
        std::size_t cut;
    };
    for (const Case& c : std::vector<Case>{{"\xC3\xA9", 1}, {euro, 1}, {euro, 2}, {grin, 1}, {grin, 2}, {grin, 3}}) {
        SCOPED_TRACE(c.character + " cut after " + std::to_string(c.cut));
        lines.clear();
        LineBuffer fresh([this](const std::string& line) { lines.push_back(line); });
        const std::string head(LineBuffer::maxPendingBytes, 'a');
        // `head` alone fills the limit, so the first one to three bytes of the character push the
        // pending text past it. Only `head` goes out; the cut bytes wait, then join the rest to
        // form a line holding just the character.
        fresh.feed(head + c.character.substr(0, c.cut));
        ASSERT_EQ(lines, (std::vector<std::string>{head}));
        fresh.feed(c.character.substr(c.cut) + "\n");
        EXPECT_EQ(lines, (std::vector<std::string>{head, c.character}));
    }
}

TEST_F(LineBufferTest, OverlongLineEndingInIllFormedBytesIsHandedOverWhole) {
    const std::string head(LineBuffer::maxPendingBytes, 'a');
    // E0 80 can never begin a character, and three continuation bytes have no lead.
    for (const std::string tail : {"\xE0\x80", "\x80\x80\x80", "\xF5", "\xC0"}) {
        lines.clear();
        LineBuffer fresh([this](const std::string& line) { lines.push_back(line); });
        fresh.feed(head + tail);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].substr(0, head.size()), head);
        EXPECT_NE(lines[0].find("\xEF\xBF\xBD", head.size()), std::string::npos);
        // The next line starts clean, with nothing of the ill-formed tail carried into it.
        fresh.feed("z\n");
        EXPECT_EQ(lines.back(), "z");
    }
}

TEST_F(LineBufferTest, FlushEmitsTrimmedRestOnce) {
    // Flush hands over the rest with spaces trimmed from both ends, whereas a line ended by a
    // separator keeps its spaces. A second flush finds nothing left.
    buffer.feed("done\n  50%  ");
    buffer.flush();
    EXPECT_EQ(lines, (std::vector<std::string>{"done", "50%"}));
    buffer.flush();
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(LineBufferTest, FlushWithNothingWorthEmitting) {
    buffer.flush();
    // Whitespace alone trims to nothing, so flush hands over no line. A flush on an empty buffer
    // likewise emits nothing.
    buffer.feed(" \t ");
    buffer.flush();
    EXPECT_TRUE(lines.empty());
}

TEST_F(LineBufferTest, FlushOfACutCharacterGivesReplacement) {
    // The last two bytes open a three-byte character that never completes, so flush replaces them
    // with the replacement character.
    buffer.feed("ok \xE2\x82");
    buffer.flush();
    EXPECT_EQ(lines, (std::vector<std::string>{"ok \xEF\xBF\xBD"}));
}

TEST(LineBufferThreads, ConcurrentFeedsKeepEachChunkWhole) {
    std::mutex mutex;
    std::vector<std::string> lines;
    // The callback can run on any feeding thread, so appending to `lines` takes the mutex.
    LineBuffer buffer([&](const std::string& line) {
        std::lock_guard guard(mutex);
        lines.push_back(line);
    });
    constexpr int threads = 4;
    constexpr int perThread = 500;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&buffer, t] {
            // Each chunk is one whole line, so 4 × 500 = 2000 lines must come out, none merged or
            // split.
            for (int n = 0; n < perThread; ++n) buffer.feed(std::to_string(t) + ":" + std::to_string(n) + "\n");
        });
    }
    for (auto& w : workers) w.join();

    ASSERT_EQ(lines.size(), static_cast<std::size_t>(threads * perThread));
    std::map<int, int> next;
    for (const auto& line : lines) {
        const auto colon = line.find(':');
        ASSERT_NE(colon, std::string::npos) << line;
        const int t = std::stoi(line.substr(0, colon));
        // `next[t]` counts the lines seen so far from thread t, so each line's number must equal
        // it.
        EXPECT_EQ(std::stoi(line.substr(colon + 1)), next[t]++) << "lines of one thread keep their order";
    }
}

}  // namespace
}  // namespace telvane
