/*
 * Tests OnboardingSelection, the tick state behind the onboarding channel picker, and the raw
 * values of OnboardingStep. Each test builds a selection from three inputs: starter sections, a
 * followed roster and a first-run flag. It then changes the selection through toggle, setAll,
 * addTyped, addPick, updateFollowed or markCommitted. Finally it reads back isTicked, isLocked,
 * the counts, the select-all state and toCommit. Rows are matched by a normalised key rather than
 * by spelling, so one handle listed twice, typed by hand or picked from search is one row.
 * Followed and committed rows are locked: they read as ticked but stay out of the commit.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Onboarding/OnboardingSelection.h"

using namespace telvane;

namespace {

// Three distinct 24-character strings starting with "UC", used as channel ids. key() lowercases
// them when a pick's handle cannot serve as its key.
const std::string idA = "UCaaaaaaaaaaaaaaaaaaaaaa";
const std::string idB = "UCbbbbbbbbbbbbbbbbbbbbbb";
const std::string idC = "UCcccccccccccccccccccccc";

// Fills the section's first two string fields with the same id, so matching() results can be
// checked by groupId. A true preTicked ticks the section's rows only when the selection is built
// with first run set.
StarterSection section(std::string id, std::vector<StarterChannel> channels, bool preTicked) {
    return {id, id, GroupMode::liveStreams, std::move(channels), preTicked};
}

// Two sections sharing "Shared" (spelled differently); the first is pre-ticked.
std::vector<StarterSection> sample() {
    // The second listing's handle adds an '@', lowercase letters and a trailing space, and all of
    // these normalise away to the key of "Shared".
    return {
        section("coders", {{"Alpha", "Alpha Builds"}, {"Shared", "Shared One"}}, true),
        section("music", {{"@shared ", "Shared Again"}, {"Beta", "Beta Radio"}}, false),
    };
}

// Sets only id, title and handle. The default title lets tests build two picks of one channel that
// differ only in title.
ChannelPick pick(std::string id, std::optional<std::string> handle, std::string title = "Pick") {
    ChannelPick p;
    p.channelId = std::move(id);
    p.title = std::move(title);
    p.handle = std::move(handle);
    return p;
}

}  // namespace

// Raw values map to steps in allCases order, 0 to 2. Anything outside that range, negatives
// included, yields nullopt.
TEST(OnboardingSelection, StepsAndRawValues) {
    EXPECT_EQ(OnboardingSteps::allCases,
              (std::array{OnboardingStep::channels, OnboardingStep::alerts, OnboardingStep::menuBar}));
    EXPECT_EQ(OnboardingSteps::fromRawValue(2), OnboardingStep::menuBar);
    EXPECT_EQ(OnboardingSteps::fromRawValue(3), std::nullopt);
    EXPECT_EQ(OnboardingSteps::fromRawValue(-1), std::nullopt);
}

// On first run the pre-ticked section ticks Alpha and Shared. The second section's "@shared " has
// the same key, so it reads as ticked too, while Beta stays off. Counts go by distinct keys:
// Alpha, Shared and Beta give a total of 3, of which 2 are ticked.
TEST(OnboardingSelection, FirstRunTicksPreTickedSectionsOnly) {
    const auto sections = sample();
    const OnboardingSelection first(sections, {}, true);
    EXPECT_TRUE(first.isTicked(sections[0].channels[0]));
    EXPECT_TRUE(first.isTicked(sections[1].channels[0]));  // the shared row, ticked through its other listing
    EXPECT_FALSE(first.isTicked(sections[1].channels[1]));
    EXPECT_EQ(first.totalCount(), 3);  // Shared counts once
    EXPECT_EQ(first.selectedCount(), 2);

    // Without first run, pre-ticking is ignored. With nothing ticked and nothing locked,
    // select-all reads none.
    const OnboardingSelection later(sections, {}, false);
    EXPECT_EQ(later.selectedCount(), 0);
    EXPECT_EQ(later.selectAllState(), SelectAllState::none);
}

// A channel that no section lists, with handle " @@SHARED@ ", still reaches both listings.
// Normalising therefore drops spaces and every '@', not only a leading one, and ignores case.
TEST(OnboardingSelection, SpellingsOfOneHandleAreOneRow) {
    const auto sections = sample();
    OnboardingSelection s(sections, {}, false);
    s.toggle(StarterChannel(" @@SHARED@ ", "x"));
    EXPECT_TRUE(s.isTicked(sections[0].channels[1]));
    EXPECT_TRUE(s.isTicked(sections[1].channels[0]));
    // Toggling through the other listing flips the same single tick back off.
    s.toggle(sections[1].channels[0]);
    EXPECT_FALSE(s.isTicked(sections[0].channels[1]));

    // Once ticked again, the row commits once. It carries the first section's channel and section,
    // even though it was toggled through the second.
    s.toggle(sections[1].channels[0]);
    const auto commit = s.toCommit();
    ASSERT_EQ(commit.starters.size(), 1u);
    EXPECT_EQ(commit.starters[0].channel, sections[0].channels[1]);
    EXPECT_EQ(commit.starters[0].section, sections[0]);  // the first section that lists it
}

// "@ALPHA" in the roster matches "Alpha" by key and locks it. The row reads ticked, toggle cannot
// clear it, and it counts toward selectedCount: Alpha plus the pre-ticked Shared gives 2. toCommit
// leaves it out.
TEST(OnboardingSelection, FollowedRowsAreLockedTickedAndNeverCommitted) {
    const auto sections = sample();
    OnboardingSelection s(sections, {"@ALPHA"}, true);
    const auto& alpha = sections[0].channels[0];
    EXPECT_TRUE(s.isLocked(alpha));
    EXPECT_TRUE(s.isTicked(alpha));
    s.toggle(alpha);
    EXPECT_TRUE(s.isTicked(alpha));
    EXPECT_EQ(s.selectedCount(), 2);
    for (const auto& p : s.toCommit().starters) EXPECT_NE(p.channel.handle, "Alpha");
}

// The state is none, some or all by ticked count against total. selectAllTarget is what pressing
// select-all would set: true unless every row is ticked.
TEST(OnboardingSelection, SelectAllWalksThroughItsStates) {
    const auto sections = sample();
    OnboardingSelection s(sections, {"alpha"}, false);
    struct Expect {
        const char* after;
        SelectAllState state;
        bool target;
    };
    auto check = [&](const Expect& e) {
        EXPECT_EQ(s.selectAllState(), e.state) << e.after;
        EXPECT_EQ(s.selectAllTarget(), e.target) << e.after;
    };
    // Only the locked Alpha is ticked, 1 of 3, so the state is some and a press would tick
    // everything.
    check({"start, only the locked row", SelectAllState::some, true});
    s.setAll(true);
    check({"setAll(true)", SelectAllState::all, false});
    // Alpha is followed, so ticking all commits only Shared and Beta.
    EXPECT_EQ(s.toCommit().starters.size(), 2u);
    // Unticking all cannot clear the locked row, so the state falls to some rather than none.
    s.setAll(false);
    check({"setAll(false)", SelectAllState::some, true});
    EXPECT_TRUE(s.isTicked(sections[0].channels[0]));

    // With zero rows the state is none and the target stays true, so an empty list never counts as
    // all ticked.
    const OnboardingSelection empty({}, {}, true);
    EXPECT_EQ(empty.totalCount(), 0);
    EXPECT_EQ(empty.selectAllState(), SelectAllState::none);
    EXPECT_TRUE(empty.selectAllTarget());
}

// addTyped handles three kinds of text. Text that is blank or only '@' after normalising is
// ignored. Text whose key matches a starter row ticks that row. Any other text is appended exactly
// as typed, spaces included, and adds one row to the total.
TEST(OnboardingSelection, TypedEntries) {
    const auto sections = sample();
    struct Case {
        const char* text;
        std::vector<std::string> typed;  // after the call
        int total;
    };
    const Case cases[] = {
        {"   ", {}, 3},
        {"@", {}, 3},
        {"@Beta", {}, 3},  // a starter row's key: ticks it, appends nothing
        {" @NewOne", {" @NewOne"}, 4},
    };
    for (const auto& c : cases) {
        OnboardingSelection s(sections, {}, false);
        s.addTyped(c.text);
        EXPECT_EQ(s.typed(), c.typed) << c.text;
        EXPECT_EQ(s.totalCount(), c.total) << c.text;
    }
    // Text whose key matches an entry already typed, or a followed key, is not appended. Of the
    // two spellings of NewOne, only the first is kept.
    OnboardingSelection s(sections, {"followed"}, false);
    s.addTyped("@Beta");
    EXPECT_TRUE(s.isTicked(sections[1].channels[1]));
    s.addTyped(" @NewOne");
    s.addTyped("newone");
    s.addTyped("Followed");
    EXPECT_EQ(s.typed(), std::vector<std::string>{" @NewOne"});
    // isTicked and toggle also take a plain string, matched by key against the typed entries.
    EXPECT_TRUE(s.isTicked("NEWONE"));
    EXPECT_EQ(s.toCommit().typed, std::vector<std::string>{" @NewOne"});
    // Unticking a typed entry drops it from toCommit().typed.
    s.toggle("newone");
    EXPECT_TRUE(s.toCommit().typed.empty());
}

// addPick keys a search result by its handle when the handle is usable. A pick whose channel id is
// on the roster is locked but not stored. A second pick with an existing key changes nothing. A
// pick whose handle matches a starter row ticks that row instead of being appended.
TEST(OnboardingSelection, PicksFromSearch) {
    const auto sections = sample();
    OnboardingSelection s(sections, {idA}, false);

    s.addPick(pick(idA, "somebody"));  // followed under its id
    EXPECT_TRUE(s.extras().empty());
    EXPECT_TRUE(s.isLocked(pick(idA, "somebody")));
    EXPECT_TRUE(s.isTicked(pick(idA, "somebody")));

    // Same id and handle with a new title: the stored extra keeps its first title, as "Pick"
    // shows.
    s.addPick(pick(idB, "Gamma"));
    s.addPick(pick(idB, "Gamma", "Renamed"));
    ASSERT_EQ(s.extras().size(), 1u);
    EXPECT_EQ(s.extras()[0].title, "Pick");

    // A different channel id whose handle "@beta" has Beta's key ticks that starter row. The key
    // decides, not the id.
    s.addPick(pick(idC, "@beta"));  // a starter row already: ticked, not appended
    EXPECT_EQ(s.extras().size(), 1u);
    EXPECT_TRUE(s.isTicked(sections[1].channels[1]));

    // First run is off, so Alpha and Shared were never pre-ticked. The commit holds only the one
    // extra and Beta.
    const auto commit = s.toCommit();
    EXPECT_EQ(commit.extras, std::vector{pick(idB, "Gamma")});
    ASSERT_EQ(commit.starters.size(), 1u);
    EXPECT_EQ(commit.starters[0].channel.handle, "Beta");
}

// A handle containing spaces and '!', a one-letter handle, and no handle at all are all unusable.
// key() then falls back to the lowercased channel id, so the three picks stay three separate
// extras.
TEST(OnboardingSelection, PicksWithoutAUsableHandleKeyByTheirChannelId) {
    OnboardingSelection s({}, {}, false);
    const auto first = pick(idA, "not a handle!");
    const auto second = pick(idB, "x");  // too short to be a handle
    const auto bare = pick(idC, std::nullopt);
    EXPECT_EQ(OnboardingSelection::key(first), "ucaaaaaaaaaaaaaaaaaaaaaa");
    EXPECT_EQ(OnboardingSelection::key(bare), "uccccccccccccccccccccccc");
    s.addPick(first);
    s.addPick(second);
    s.addPick(bare);
    EXPECT_EQ(s.extras().size(), 3u);
    EXPECT_EQ(s.selectedCount(), 3);
    // Toggling touches only that pick's key. The other two stay ticked and are committed in the
    // order they were added.
    s.toggle(first);
    EXPECT_FALSE(s.isTicked(first));
    EXPECT_TRUE(s.isTicked(second));
    EXPECT_EQ(s.toCommit().extras, (std::vector{second, bare}));
}

// matching keeps only starter rows whose handle or title contains the query, ignoring case.
// Sections keep their order and emptied sections are dropped. Typed entries are never searched,
// and a blank query returns the sections unchanged.
TEST(OnboardingSelection, MatchingFiltersStarterRowsOnly) {
    const auto sections = sample();
    OnboardingSelection s(sections, {}, false);
    s.addTyped("zzz-typed");
    EXPECT_EQ(s.matching("   "), sections);
    struct Case {
        const char* query;
        std::vector<std::vector<std::string>> handles;  // per kept section
    };
    const Case cases[] = {
        {"radio", {{"Beta"}}},
        {"@SHARED", {{"Shared"}, {"@shared "}}},
        {"builds", {{"Alpha"}}},
        {"zzz", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::vector<std::string>> got;
        for (const auto& sec : s.matching(c.query)) {
            got.emplace_back();
            for (const auto& ch : sec.channels) got.back().push_back(ch.handle);
        }
        EXPECT_EQ(got, c.handles) << c.query;
    }
    // Kept sections keep their groupId, so a match can be traced to its section.
    EXPECT_EQ(s.matching("radio")[0].groupId, "music");
}

// markCommitted locks every row in the commit, whether starter, typed or picked. The next toCommit
// is empty until something new is ticked.
TEST(OnboardingSelection, CommittedRowsTurnLocked) {
    const auto sections = sample();
    OnboardingSelection s(sections, {}, true);
    s.addTyped("fresh");
    s.addPick(pick(idB, "Gamma"));
    const auto commit = s.toCommit();
    EXPECT_FALSE(commit.isEmpty());
    s.markCommitted(commit);
    EXPECT_TRUE(s.toCommit().isEmpty());
    EXPECT_TRUE(s.isLocked("fresh"));
    EXPECT_TRUE(s.isLocked(pick(idB, "Gamma")));
    EXPECT_TRUE(s.isLocked(sections[0].channels[0]));
    // Beta is still unticked, so committed locks leave select-all at some.
    EXPECT_EQ(s.selectAllState(), SelectAllState::some);

    // A later tick commits only the newly ticked row; rows committed earlier are not sent again.
    s.toggle(sections[1].channels[1]);
    const auto next = s.toCommit();
    ASSERT_EQ(next.starters.size(), 1u);
    EXPECT_EQ(next.starters[0].channel.handle, "Beta");
    EXPECT_TRUE(next.extras.empty());
    EXPECT_TRUE(next.typed.empty());

    // Leaving the roster does not unlock a committed row.
    s.updateFollowed({});
    EXPECT_TRUE(s.isLocked("fresh"));
}

// updateFollowed replaces the roster of locks. A row's own tick shows again only after it leaves
// the roster.
TEST(OnboardingSelection, UnfollowedRowsShowTheirOwnTickAgain) {
    const auto sections = sample();
    OnboardingSelection s(sections, {}, true);
    const auto& alpha = sections[0].channels[0];
    const auto& beta = sections[1].channels[1];
    s.updateFollowed({"alpha", "BETA"});
    EXPECT_TRUE(s.isLocked(alpha));
    // Beta was never pre-ticked, so its tick here comes only from being followed.
    EXPECT_TRUE(s.isTicked(beta));
    // Locking dropped Alpha's own tick, so neither shows ticked once unfollowed.
    s.updateFollowed({});
    EXPECT_FALSE(s.isLocked(alpha));
    EXPECT_FALSE(s.isTicked(alpha));
    EXPECT_FALSE(s.isTicked(beta));
    // A row that stayed unlocked keeps its tick through a refresh.
    EXPECT_TRUE(s.isTicked(sections[0].channels[1]));
}
