/*
 * Tests the audience-readout work with a fake scheduler, a stub fetch that records every request
 * it is handed, and lambdas that read the fixture's facts and unit whenever the work asks. A test
 * edits facts, calls sync, advances the clock and then answers recorded requests by index, in any
 * order. That lets it check timing, dropped answers and merging against PlayerState's audience.
 * Requests are sorted into "next" and "refresh" by their URL alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeScheduler.h"
#include "TelvaneCore/Player/PipAudienceWork.h"

using namespace telvane;

namespace {

const std::string audienceVideo = "live0000001";

// The requests the work sent, each answered by the test.
struct AudienceSite {
    // Keeps the reply callback unanswered, so the test decides when and whether each request
    // completes.
    struct Sent {
        std::string kind;  // "next" or "refresh"
        std::string videoId;
        PipAudienceWork::Reply reply;
    };
    std::vector<Sent> sent;

    PipAudienceWork::Fetch fetch() {
        // The lambda captures this. The fixture declares site before work, so the site outlives
        // the work that holds this fetch.
        return [this](const InnertubeRequest& request, PipAudienceWork::Reply reply) {
            const bool refresh = request.url.find("updated_metadata") != std::string::npos;
            // The video id comes from the body's "videoId" field, or "" when the body has none.
            sent.push_back({refresh ? "refresh" : "next", request.body.value("videoId", ""), std::move(reply)});
        };
    }
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const auto& s : sent) out.push_back(s.kind);
        return out;
    }
    // at() throws on an index nothing was sent for, so a missing request fails the test instead of
    // reading past the vector.
    void answer(std::size_t index, std::optional<AudienceReading> reading) { sent.at(index).reply(std::move(reading)); }
};

// Subscribers default to "1.2M" and likes to 900. Passing std::nullopt leaves that part out of the
// reading, as some refresh answers below do.
AudienceReading reading(std::optional<AudienceReading::Viewers> viewers,
                        std::optional<std::string> subscribers = "1.2M", std::optional<std::int64_t> likes = 900) {
    return AudienceReading{viewers, std::move(subscribers), likes};
}

class PipAudienceWorkTest : public ::testing::Test {
protected:
    PipAudienceWorkTest() { facts.videoId = audienceVideo; }
    // Turning live and wanting polls together, then syncing, sends the opening "next" as request 0
    // at the current clock time.
    void showChromeOverLive() {
        facts.live = true;
        facts.wantsPoll = true;
        work.sync();
    }

    test::FakeScheduler clock;
    PlayerState state;
    AudienceSite site;
    PipAudienceWork::Facts facts;
    double unit = 0;  // the shortest interval, 12.75 s
    // Both lambdas read facts and unit on every call, so later edits in a test reach the work at
    // its next sync or timer step.
    PipAudienceWork work{clock, state, [this] { return facts; }, site.fetch(), [this] { return unit; }};
};

TEST_F(PipAudienceWorkTest, AVideoThatIsNotLiveIsAskedOnceAndNeverShowsWatching) {
    work.sync();
    ASSERT_EQ(site.kinds(), std::vector<std::string>{"next"});
    EXPECT_EQ(site.sent[0].videoId, audienceVideo);
    site.answer(0, reading(AudienceReading::Viewers::watching(50)));
    // The count of 50 is dropped because the video is not live. Subscribers and likes from the
    // same reading are kept.
    EXPECT_EQ(state.audience(), (PipAudience{std::nullopt, "1.2M", 900}));
    work.sync();
    clock.advance(120);
    EXPECT_EQ(site.sent.size(), 1u);
}

TEST_F(PipAudienceWorkTest, ALiveStreamIsRefreshedEveryDrawnInterval) {
    showChromeOverLive();
    site.answer(0, reading(AudienceReading::Viewers::watching(50)));
    EXPECT_EQ(state.audience().watching, 50);

    // Taken up now: the first refresh waits out the standard interval.
    clock.advance(14.75);
    // At 14.75 s nothing has gone out. The refresh leaves at exactly 15 s.
    EXPECT_EQ(site.sent.size(), 1u);
    clock.advance(0.25);
    ASSERT_EQ(site.kinds(), (std::vector<std::string>{"next", "refresh"}));
    // With unit at 0, the drawn interval comes out at 12.75 s.
    EXPECT_DOUBLE_EQ(work.interval(), 12.75);
    site.answer(1, reading(AudienceReading::Viewers::watching(70), std::nullopt, std::nullopt));
    // A reading without subscribers or likes keeps the "1.2M" and 900 from the first answer.
    EXPECT_EQ(state.audience(), (PipAudience{70, "1.2M", 900}));

    // No second refresh in flight: the next one only after the drawn interval.
    clock.advance(12.5);
    // The clock is now at 27.5 s. The third request leaves at 27.75 s, which is 15 + 12.75.
    EXPECT_EQ(site.sent.size(), 2u);
    clock.advance(0.25);
    EXPECT_EQ(site.sent.size(), 3u);
}

TEST_F(PipAudienceWorkTest, HidingTheChromeStopsTheLoopAndShowingItWaitsOutTheRest) {
    showChromeOverLive();
    clock.advance(15);
    ASSERT_EQ(site.sent.size(), 2u);

    facts.wantsPoll = false;
    work.sync();
    EXPECT_FALSE(work.polling());
    // The stopped loop's answer is dropped.
    site.answer(1, reading(AudienceReading::Viewers::watching(70)));
    // Request 0 was never answered and request 1's answer is ignored, so the audience is still
    // empty.
    EXPECT_EQ(state.audience(), PipAudience{});

    struct Case {
        double hiddenFor;
        double waitsAtLeast;  // before the next refresh goes out
    };
    // 12.75 s drawn at each refresh: shown again 5 s after it the loop waits
    // 7.75 s; after 12.5 s it waits the 1 s floor; after a long pause it asks at once.
    const Case cases[] = {{5, 7.75}, {12.5, 1}, {60, 0}};
    for (const auto& c : cases) {
        const std::size_t before = site.sent.size();
        clock.advance(c.hiddenFor);
        facts.wantsPoll = true;
        work.sync();
        // The clock stops 0.25 s short of the expected send and then moves onto it, showing the
        // wait is neither shorter nor longer.
        if (c.waitsAtLeast > 0) {
            clock.advance(c.waitsAtLeast - 0.25);
            EXPECT_EQ(site.sent.size(), before) << c.hiddenFor;
            clock.advance(0.25);
        } else {
            // advance(0) runs only what is already due, so the refresh must have been scheduled
            // for now.
            clock.advance(0);
        }
        EXPECT_EQ(site.sent.size(), before + 1) << c.hiddenFor;
        // Hiding again after each send stops the loop, so the next case measures its own pause.
        facts.wantsPoll = false;
        work.sync();
    }
}

TEST_F(PipAudienceWorkTest, ARefreshWithoutViewersFallsBackOncePerVideo) {
    showChromeOverLive();
    site.answer(0, reading(AudienceReading::Viewers::watching(50)));
    clock.advance(15);
    // An empty answer to the first refresh makes the work send a "next" in its place, as request
    // 2.
    site.answer(1, std::nullopt);
    ASSERT_EQ(site.kinds(), (std::vector<std::string>{"next", "refresh", "next"}));
    site.answer(2, reading(std::nullopt));
    // The next refresh follows 12.75 s after the one at 15 s.
    clock.advance(12.75);
    ASSERT_EQ(site.kinds().back(), "refresh");
    site.answer(3, reading(std::nullopt, "1.3M"));
    // No second fallback; the last count stays.
    EXPECT_EQ(site.kinds().back(), "refresh");
    // Watching 50 still comes from request 0, subscribers "1.3M" from request 3, and likes 900
    // from the readings before it.
    EXPECT_EQ(state.audience(), (PipAudience{50, "1.3M", 900}));
}

TEST_F(PipAudienceWorkTest, MergesEachPartOfAReading) {
    struct Case {
        const char* name;
        bool live;
        std::optional<AudienceReading::Viewers> viewers;
        PipAudience expected;
    };
    const PipAudience before{40, "1M", 10};
    const Case cases[] = {
        {"watching", true, AudienceReading::Viewers::watching(90), {90, "2M", 20}},
        {"no viewers part keeps the count", true, std::nullopt, {40, "2M", 20}},
        {"not live removes the count", true, AudienceReading::Viewers::notLive(), {std::nullopt, "2M", 20}},
        {"not a live video", false, AudienceReading::Viewers::watching(90), {std::nullopt, "2M", 20}},
    };
    // This sync takes up audienceVideo first, so the id passed to apply matches the work's current
    // video.
    work.sync();
    for (const auto& c : cases) {
        // State is reset before each case, so each expected value shows a single merge onto {40,
        // "1M", 10}.
        state.setAudience(before);
        facts.live = c.live;
        // facts.live changes with no sync in between, and the fourth case still clears the count,
        // so apply consults the facts itself.
        work.apply(reading(c.viewers, "2M", 20), audienceVideo);
        EXPECT_EQ(state.audience(), c.expected) << c.name;
    }
}

TEST_F(PipAudienceWorkTest, AReadingForAVideoTheWindowLeftIsDropped) {
    work.sync();
    facts.videoId = "live0000002";
    work.sync();
    ASSERT_EQ(site.kinds(), (std::vector<std::string>{"next", "next"}));
    site.answer(0, reading(AudienceReading::Viewers::notLive(), "9M"));
    // The answer for the first video arrives after the switch and leaves the audience empty.
    EXPECT_EQ(state.audience(), PipAudience{});
    site.answer(1, reading(AudienceReading::Viewers::notLive(), "1M"));
    EXPECT_EQ(state.audience().subscribers, "1M");
}

TEST_F(PipAudienceWorkTest, ASavedCopyOrAnInvalidIdEmptiesTheReadout) {
    for (const bool local : {true, false}) {
        // Facts are rebuilt each round, so the local flag from the first round does not carry into
        // the second.
        facts = PipAudienceWork::Facts{};
        facts.videoId = audienceVideo;
        work.sync();
        site.answer(site.sent.size() - 1, reading(std::nullopt, "1M"));
        ASSERT_FALSE(state.audience().isEmpty());
        facts.local = local;
        // "bad id" contains a space. In this round the copy is not local, so the id alone has to
        // empty the readout.
        if (!local) facts.videoId = "bad id";
        work.sync();
        EXPECT_TRUE(state.audience().isEmpty()) << local;
        EXPECT_EQ(work.videoId(), std::nullopt) << local;
    }
}

TEST_F(PipAudienceWorkTest, AStreamThatTurnsLiveIsAskedAtTheNextStep) {
    facts.wantsPoll = false;
    work.sync();
    clock.advance(3);
    showChromeOverLive();
    // Three seconds after the first sync the stream turns live with the chrome up. The refresh
    // leaves on advance(0), with no interval waited.
    clock.advance(0);
    EXPECT_EQ(site.kinds(), (std::vector<std::string>{"next", "refresh"}));
}

}  // namespace
