/*
 * Checks how arrow keys step the picture-in-picture window through a shows queue or through a
 * channel's concurrent live streams. The tests cover when a step is refused and why, which queue
 * index a step lands on, the tooltip text with its "n of m" position, and the log line written for
 * a refusal. Fixtures are built with the shared snapshotOf and rowOf helpers at one fixed time.
 */
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "TelvaneCore/Player/PipStepping.h"

using namespace telvane;

namespace pip_stepping_test {

using PipStreamArrows::Ignored;
using namespace telvane::test;

namespace {

// A fixed time, so row building and stream start times do not depend on the clock.
const Date steppingNow{700000000};

// Builds queue entries for channel "show", each titled "Episode <id>", with its row made at
// steppingNow.
std::vector<ShowsQueue::Entry> episodes(std::initializer_list<const char*> ids) {
    std::vector<ShowsQueue::Entry> out;
    for (const char* id : ids) {
        LiveSnapshot snapshot = snapshotOf("show", std::string(id));
        snapshot.title = std::string("Episode ") + id;
        out.push_back({snapshot, rowOf("show", snapshot, steppingNow)});
    }
    return out;
}

// A channel live with the given streams at once.
ChannelStatus concurrentRow(std::initializer_list<const char*> ids) {
    // Every stream started ten minutes before now. The first one is the row's main snapshot.
    std::vector<LiveSnapshot> streams;
    for (const char* id : ids) {
        LiveSnapshot s = snapshotOf("alpha", std::string(id));
        s.actualStart = steppingNow - 600;
        streams.push_back(s);
    }
    return rowOf("alpha", streams.front(), steppingNow, streams, true);
}

}  // namespace

// A step of -1 goes back and 1 goes forward. An empty queue refuses nothing. A video that has left
// the queue may only go forward, which lands on index 0; going back, or a step of 0, is refused as
// offTheList. The target is checked only for steps that are allowed on a non-empty queue.
TEST(PipStepping, QueueStepsAreRefusedAtTheEndsAndOffTheList) {
    const auto three = episodes({"ep1aaaaaaaa", "ep2aaaaaaaa", "ep3aaaaaaaa"});
    struct Case {
        const char* name;
        std::vector<ShowsQueue::Entry> queue;
        const char* videoId;
        int step;
        std::optional<Ignored> refusal;
        std::size_t target;  // when not refused
    };
    const Case cases[] = {
        {"empty queue refuses nothing", {}, "ep1aaaaaaaa", -1, std::nullopt, 0},
        {"back from the first", three, "ep1aaaaaaaa", -1, Ignored::atEnd, 0},
        {"forward from the last", three, "ep3aaaaaaaa", 1, Ignored::atEnd, 0},
        {"forward from the first", three, "ep1aaaaaaaa", 1, std::nullopt, 1},
        {"back from the last", three, "ep3aaaaaaaa", -1, std::nullopt, 1},
        {"forward off the list plays the first", three, "goneaaaaaaa", 1, std::nullopt, 0},
        {"back off the list", three, "goneaaaaaaa", -1, Ignored::offTheList, 0},
        {"no step off the list", three, "goneaaaaaaa", 0, Ignored::offTheList, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PipStepping::queueRefusal(c.queue, c.videoId, c.step), c.refusal) << c.name;
        if (!c.refusal && !c.queue.empty()) {
            EXPECT_EQ(PipStepping::queueTarget(c.queue, c.videoId, c.step), c.target) << c.name;
        }
    }
}

// Reasons are checked in a fixed order: a focused field wins over everything, then fewer than two
// pages or a showing failure, then a held key before a step still landing. Only yielded and
// notWanted leave the key to others. The "steps" case has no verdict, so its taken flag is not
// checked.
TEST(PipStepping, ArrowKeyVerdictsTakeTheFirstReason) {
    using F = PipStepping::KeyFacts;
    struct Case {
        const char* name;
        F facts;
        std::optional<Ignored> verdict;
        bool taken;  // consumed although refused
    };
    const Case cases[] = {
        {"steps", {.pages = 2}, std::nullopt, true},
        {"a field has the focus, before all else",
         {.yielded = true, .failure = true, .autoRepeat = true},
         Ignored::yielded,
         false},
        {"one stream", {.pages = 1}, Ignored::notWanted, false},
        {"a failure shows", {.failure = true, .pages = 3}, Ignored::notWanted, false},
        {"held key", {.pages = 2, .autoRepeat = true, .stepLanding = true}, Ignored::held, true},
        {"a step still landing", {.pages = 2, .stepLanding = true}, Ignored::inFlight, true},
    };
    for (const auto& c : cases) {
        const auto verdict = PipStepping::keyVerdict(c.facts);
        EXPECT_EQ(verdict, c.verdict) << c.name;
        if (verdict) {
            EXPECT_EQ(PipStreamArrows::keyIsTaken(*verdict), c.taken) << c.name;
        }
    }
}

// Pages keeps pointers to the queue and the status, so both must outlive it; here they are locals
// of the test.
TEST(PipStepping, TipsSayWhatAStepLeadsToAndWhereTheWindowStands) {
    const auto queue = episodes({"ep1aaaaaaaa", "ep2aaaaaaaa", "ep3aaaaaaaa"});
    const std::vector<ShowsQueue::Entry> none;
    const std::optional<ChannelStatus> streams = concurrentRow({"liveaaaaaa1", "liveaaaaaa2", "liveaaaaaa3"});
    const std::optional<ChannelStatus> noStatus;
    struct Case {
        const char* name;
        GroupMode mode;
        const std::vector<ShowsQueue::Entry>* queue;
        const std::optional<ChannelStatus>* status;
        const char* videoId;
        bool shows;
        PipStepping::Tips tips;
        std::size_t pages;
    };
    // Shows mode pages the queue when it has entries and falls back to the streams when it is
    // empty. Live mode ignores the queue and pages nothing without a status. The "(n of m)"
    // position appears only when the arrows show and the video is found in the list being paged.
    const Case cases[] = {
        {"second of three streams",
         GroupMode::liveStreams,
         &none,
         &streams,
         "liveaaaaaa2",
         true,
         {"Previous live stream from this channel (2 of 3)", "Next live stream from this channel (2 of 3)"},
         3},
        {"hidden arrows carry no position",
         GroupMode::liveStreams,
         &none,
         &streams,
         "liveaaaaaa2",
         false,
         {"Previous live stream from this channel", "Next live stream from this channel"},
         3},
        {"an episode",
         GroupMode::shows,
         &queue,
         &streams,
         "ep3aaaaaaaa",
         true,
         {"Previous episode (3 of 3)", "Next episode (3 of 3)"},
         3},
        {"an episode that left the queue",
         GroupMode::shows,
         &queue,
         &streams,
         "goneaaaaaaa",
         true,
         {"Previous episode", "Next episode"},
         3},
        {"shows with an empty queue page the streams",
         GroupMode::shows,
         &none,
         &streams,
         "liveaaaaaa1",
         true,
         {"Previous live stream from this channel (1 of 3)", "Next live stream from this channel (1 of 3)"},
         3},
        {"a queue outside shows is not paged",
         GroupMode::liveStreams,
         &queue,
         &noStatus,
         "ep1aaaaaaaa",
         false,
         {"Previous live stream from this channel", "Next live stream from this channel"},
         0},
    };
    for (const auto& c : cases) {
        const PipStepping::Pages pages{c.mode, c.queue, c.status, c.videoId, steppingNow};
        EXPECT_EQ(PipStepping::tips(pages, c.shows), c.tips) << c.name;
        EXPECT_EQ(pages.count(), c.pages) << c.name;
    }
}

// A step of 1 prints as forward and -1 as back. The zero-based position 2 prints as at=3.
TEST(PipStepping, TheRefusalLineNamesTheStepAndTheWindowsStanding) {
    PipStepping::Refusal atEnd;
    atEnd.step = 1;
    atEnd.videoId = "ep3aaaaaaaa";
    atEnd.reason = Ignored::atEnd;
    atEnd.shows = true;
    atEnd.groupId = "g1";
    atEnd.queueCount = 3;
    atEnd.position = 2;
    EXPECT_EQ(PipStepping::refusalLine(atEnd),
              "arrow: forward ignored on ep3aaaaaaaa: at the end of the list (shows=true group=g1 queue=3 at=3 own=0 "
              "failure=false focus=none)");

    // Fields left unset print as their defaults: shows=false, group and position as "-", queue=0.
    // Focus prints as given, and as none when not set.
    PipStepping::Refusal yielded;
    yielded.step = -1;
    yielded.videoId = "liveaaaaaa1";
    yielded.reason = Ignored::yielded;
    yielded.ownStreams = 2;
    yielded.failure = true;
    yielded.focus = "QLineEdit";
    EXPECT_EQ(PipStepping::refusalLine(yielded),
              "arrow: back ignored on liveaaaaaa1: yielded to a field (shows=false group=- queue=0 at=- own=2 "
              "failure=true focus=QLineEdit)");
}

}  // namespace pip_stepping_test
