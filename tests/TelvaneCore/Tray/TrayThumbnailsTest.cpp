/*
 * Tests which thumbnails are fetched ahead of display, how failed fetches back off, and the letter
 * shown in place of a picture. TrayThumbWarm::targets walks the rows in order and reads only each
 * row's main snapshot, and the first row with a given id decides that id for good. backedOff
 * compares an attempt count and last try date with now. ThumbPlaceholder::initial picks an initial
 * from the title, or from the handle when the title is missing or empty.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/ThumbPlaceholder.h"
#include "TelvaneCore/Tray/TrayRows.h"
#include "TelvaneCore/Tray/TrayThumbWarm.h"

using namespace telvane;
using namespace telvane::test;

namespace {

// A live row whose main snapshot has its id and thumbnail address replaced as given.
ChannelStatus withThumb(const char* handle, std::optional<std::string> id, std::optional<std::string> thumb) {
    ChannelStatus row = trayRow({handle, StreamPhase::live});
    row.snapshot.videoId = std::move(id);
    row.snapshot.thumbnailURL = std::move(thumb);
    return row;
}

}  // namespace

TEST(TrayThumbWarm, Targets) {
    using Target = TrayThumbWarm::Target;
    ChannelStatus otherStreams = withThumb("multi", std::nullopt, std::nullopt);
    LiveSnapshot second = otherStreams.snapshot;
    second.videoId = "secondVid01";
    otherStreams.streams.push_back(second);  // only the main snapshot counts

    const std::vector<ChannelStatus> rows{
        withThumb("a", "firstVid001", "https://i.ytimg.com/vi/firstVid001/maxresdefault_live.jpg?x=1"),
        withThumb("b", "firstVid001", "https://i.ytimg.com/vi/other/hqdefault.jpg"),
        withThumb("c", "brokenThumb", "not a url"),
        withThumb("d", "elsewhere01", "https://example.com/pic.jpg"),
        withThumb("e", "", std::nullopt),
        otherStreams,
        // The id was seen on a row that gave no target: it still decides.
        withThumb("f", "elsewhere01", "https://i.ytimg.com/vi/elsewhere01/hqdefault.jpg"),
        withThumb("g", "lastVid0001", "https://i.ytimg.com/vi/lastVid0001/sddefault.jpg?sqp=sig"),
    };
    // Row a's live maxres address becomes the mqdefault_live one with its query kept, and b
    // repeats a's id. c has no readable address, so one is built from its id. d and f share an id
    // whose first row points to another host, and e's id is empty. g's sddefault address is kept
    // whole, query included.
    const std::vector<Target> expected{
        {"firstVid001", "https://i.ytimg.com/vi/firstVid001/mqdefault_live.jpg?x=1"},
        {"brokenThumb", "https://i.ytimg.com/vi/brokenThumb/hqdefault.jpg"},
        {"lastVid0001", "https://i.ytimg.com/vi/lastVid0001/sddefault.jpg?sqp=sig"},
    };
    EXPECT_EQ(TrayThumbWarm::targets(rows, true), expected);
    EXPECT_TRUE(TrayThumbWarm::targets(rows, false).empty());

    // A picture not wanted (held, backed off) gets no target; each distinct
    // id is asked about once, in row order, before its address is made.
    std::vector<std::string> asked;
    const auto wanted = [&](const std::string& id) {
        asked.push_back(id);
        return id != "firstVid001";
    };
    EXPECT_EQ(TrayThumbWarm::targets(rows, true, wanted), (std::vector<Target>{expected[1], expected[2]}));
    // The empty id of e is never asked about, and elsewhere01 is asked although it yields no
    // target.
    EXPECT_EQ(asked, (std::vector<std::string>{"firstVid001", "brokenThumb", "elsewhere01", "lastVid0001"}));
}

TEST(TrayThumbWarm, RetriesBackOff) {
    const Date tried{800000000};
    struct Case {
        int attempts;
        double since;
        bool backedOff;
    };
    // Each attempt lengthens the wait: 60 s after one, 300 s after two and 1800 s after three,
    // with the boundary second itself free. After a fourth attempt it stays backed off.
    const Case cases[] = {
        {1, 59, true}, {1, 60, false}, {2, 299, true}, {2, 300, false},
        {3, 1799, true}, {3, 1800, false}, {4, 1e9, true},  // never again while the record stands
        {1, -10, true},  // tried "in the future": the clock went back
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrayThumbWarm::backedOff({c.attempts, tried}, tried + c.since), c.backedOff)
            << c.attempts << " " << c.since;
    }
}

TEST(ThumbPlaceholder, Initial) {
    struct Case {
        std::optional<std::string> title;
        std::string handle;
        std::string initial;
        const char* what;
    };
    // The initial skips spaces and signs and keeps a digit. It upper-cases with full rules, so ß
    // becomes SS, and keeps a combining mark with its letter. It falls back to ▶ when neither
    // title nor handle has a letter or digit.
    const Case cases[] = {
        {"  (lofi) radio", "x", "L", "spaces and a sign before the letter"},
        {std::nullopt, "@9lives", "9", "handle digit"},
        {"", "zed", "Z", "empty title"},
        {"!! ??", "@ _", "\u25B6", "signs only"},
        {"\u00E9cole", "x", "\u00C9", "accented letter"},
        {"e\u0301cole", "x", "E\u0301", "a letter with a combining mark stays whole"},
        {"\u00DFtadt", "x", "SS", "full upper-casing"},
    };
    for (const auto& c : cases) EXPECT_EQ(ThumbPlaceholder::initial(c.title, c.handle), c.initial) << c.what;
}
