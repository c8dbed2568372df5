/*
 * Tests ChannelSearchState, which decides what the channel search field asks for, and
 * ChannelSearchPhase, the status shown for it. take() turns typed text into a step: start a new
 * normalized query, keep the same one, or reset for text that is too short or is a handle, link or
 * channel id. begin() and finish() move the phase from searching to an answer. tick() records
 * channels followed from the list, and isFollowed() checks a pick against those ticks and the
 * roster's keys.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Roster/ChannelSearchState.h"

using namespace telvane;
using Step = ChannelSearchState::Step;
using Kind = ChannelSearchPhase::Kind;

namespace {

const std::string kChannelSearchStateId = "UCabcdefghijklmnopqrstuv";

// Only id, title and maybe a handle are set; the last two fields stay empty.
ChannelPick pick(const std::string& id, const std::string& title, std::optional<std::string> handle = {}) {
    return ChannelPick(id, title, std::move(handle), std::nullopt, std::nullopt);
}

}  // namespace

// Each case types texts one after the other into a fresh state.
TEST(ChannelSearchState, TypedTextsTurnIntoSteps) {
    // One typed text, the step take() must return, and what asked() must show afterwards.
    struct Typed {
        const char* text;
        Step step;
        std::optional<std::string> asked;
    };
    struct Case {
        const char* name;
        std::vector<Typed> typed;
    };
    // The query is the text trimmed of blanks and a leading @, so "ab " and "@ lofi " repeat the
    // last query. "@SomeOne", a link, a channel id, one character or empty text reset and clear
    // asked(). Only the last query counts, so going back to an earlier one starts again.
    const std::vector<Case> cases = {
        {"a trailing space asks nothing new", {{"ab", Step::start, "ab"}, {"ab ", Step::same, "ab"}}},
        {"a leading @ and blanks make the same query", {{"lofi", Step::start, "lofi"}, {"@ lofi ", Step::same, "lofi"}}},
        {"a handle resets", {{"ab", Step::start, "ab"}, {"@SomeOne", Step::reset, std::nullopt}}},
        {"a channel link resets", {{"ab", Step::start, "ab"}, {"https://www.youtube.com/@SomeOne", Step::reset, {}}}},
        {"a channel id resets", {{"ab", Step::start, "ab"}, {kChannelSearchStateId.c_str(), Step::reset, {}}}},
        {"a link to no channel resets", {{"ab", Step::start, "ab"}, {"https://example.com/x", Step::reset, {}}}},
        {"one character resets", {{"a", Step::reset, {}}, {"@b", Step::reset, {}}}},
        {"cleared, the same query searches again",
         {{"ab", Step::start, "ab"}, {"", Step::reset, {}}, {"ab", Step::start, "ab"}}},
        {"another query in between searches again",
         {{"ab", Step::start, "ab"}, {"abc", Step::start, "abc"}, {"ab", Step::start, "ab"}}},
    };
    for (const Case& c : cases) {
        // A fresh state for each case, so its steps depend only on its own texts.
        ChannelSearchState state;
        for (const Typed& t : c.typed) {
            EXPECT_EQ(state.take(t.text), t.step) << c.name << ": " << t.text;
            EXPECT_EQ(state.asked(), t.asked) << c.name << ": " << t.text;
        }
    }
}

TEST(ChannelSearchState, AnswersAndTheirStatusLines) {
    const std::vector<ChannelPick> two{pick(kChannelSearchStateId, "One"), pick("UCbbcdefghijklmnopqrstuv", "Two")};
    struct Case {
        std::optional<std::vector<ChannelPick>> answer;
        Kind kind;
        std::string_view line;
    };
    const Case cases[] = {
        {std::nullopt, Kind::unavailable, "Search unavailable — paste a @handle or URL instead"},
        {std::vector<ChannelPick>{}, Kind::noMatch, "No channels by that name"},
        {two, Kind::found, ""},
    };
    for (const Case& c : cases) {
        // nullopt means unavailable, an empty list means no match, and a non-empty list means
        // found; only found keeps the picks.
        const ChannelSearchPhase phase = ChannelSearchPhase::answered(c.answer);
        EXPECT_EQ(phase.kind, c.kind);
        EXPECT_EQ(phase.statusLine(), c.line);
        EXPECT_EQ(phase.picks, c.kind == Kind::found ? two : std::vector<ChannelPick>{});
    }
    EXPECT_EQ(ChannelSearchPhase::searching().statusLine(), "Searching…");
    EXPECT_EQ(ChannelSearchPhase::idle().statusLine(), "");
    // Found phases differ by their lists.
    EXPECT_NE(ChannelSearchPhase::answered(two), ChannelSearchPhase::answered(std::vector{two[0]}));
}

TEST(ChannelSearchState, ANewQueryKeepsWhatIsShownAndDropsTheTicks) {
    ChannelSearchState state;
    ASSERT_EQ(state.take("ab"), Step::start);
    state.begin();
    state.finish(std::vector{pick(kChannelSearchStateId, "One")});
    // tick() returns true only for an id not ticked yet.
    EXPECT_TRUE(state.tick(kChannelSearchStateId));
    EXPECT_FALSE(state.tick(kChannelSearchStateId));

    // The same query: the tick stays.
    EXPECT_EQ(state.take("ab  "), Step::same);
    EXPECT_EQ(state.justTicked(), std::set<std::string>{kChannelSearchStateId});

    // A new one: the rows stay on screen through the wait, the tick goes.
    EXPECT_EQ(state.take("abc"), Step::start);
    // take() clears the ticks but leaves the phase; the found rows stay until begin() switches to
    // searching and empties the picks.
    EXPECT_EQ(state.phase().kind, Kind::found);
    EXPECT_TRUE(state.justTicked().empty());
    state.begin();
    EXPECT_EQ(state.phase(), ChannelSearchPhase::searching());
    EXPECT_TRUE(state.picks().empty());
}

TEST(ChannelSearchState, ResetAnnouncesOnlyAChange) {
    ChannelSearchState state;
    // reset() returns true only when it changed something, and a fresh state has nothing to clear.
    EXPECT_FALSE(state.reset());
    state.take("ab");
    state.begin();
    state.tick(kChannelSearchStateId);
    // After a begun search and a tick, reset() returns to idle, drops the ticks and forgets the
    // asked query.
    EXPECT_TRUE(state.reset());
    EXPECT_EQ(state.phase(), ChannelSearchPhase::idle());
    EXPECT_TRUE(state.justTicked().empty());
    EXPECT_EQ(state.asked(), std::nullopt);
    EXPECT_FALSE(state.reset());
    // clearTicks() also returns false when no ticks exist.
    EXPECT_FALSE(state.clearTicks());
}

TEST(ChannelSearchState, FollowedWhenTickedOrInTheRoster) {
    ChannelSearchState state;
    state.tick("UCticktickticktickticktt");
    // Roster keys come from one entry built from the text SomeHandle alone and one that carries an
    // id.
    const auto roster = ChannelPick::followedKeys(
        {FollowedChannel("SomeHandle"), FollowedChannel("UCrosterrosterrosterrost", "UCrosterrosterrosterrost")});
    struct Case {
        ChannelPick pick;
        bool followed;
    };
    const Case cases[] = {
        {pick("UCticktickticktickticktt", "Ticked"), true},
        {pick(kChannelSearchStateId, "Handle in another case", "somehandle"), true},
        {pick("UCrosterrosterrosterrost", "By id"), true},
        {pick(kChannelSearchStateId, "Not followed", "other"), false},
    };
    // A pick is followed when its id was ticked, its handle matches a roster handle in any letter
    // case, or its id is in the roster.
    for (const Case& c : cases) EXPECT_EQ(state.isFollowed(c.pick, roster), c.followed) << c.pick.title;
}
