/*
 * Tests ChannelsPageState, a view state built by make from an OnboardingSelection and a search
 * query. It holds a flat list of keyed items: an ADDED header with picked and typed channels, then
 * each starter section with its channels. Alongside them sit the search block, counter, select-all
 * state and footer flag. toggle and submit turn presses and the return key back into changes to
 * the selection or into a search. Keys such as "starter:coders/alphadev" name an item's kind and
 * ids, and the tests compare lists of them.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Onboarding/ChannelsPageState.h"

using namespace telvane;

namespace {

std::vector<StarterSection> pageSections() {
    return {
        {"coders", "Coders", GroupMode::liveStreams, {{"alphadev", "Alpha Dev"}, {"betacast", "Beta Cast"}}, true},
        {"music", "Music", GroupMode::liveStreams, {{"lofigirl", "Lofi Girl"}}, false},
    };
}

// Keys in item order, so one comparison checks both which rows show and where.
std::vector<std::string> keysOf(const ChannelsPageState& state) {
    std::vector<std::string> keys;
    for (const auto& item : state.items) keys.push_back(item.key);
    return keys;
}

}  // namespace

TEST(ChannelsPageState, ListsAddedRowsThenTheSectionsThatMatch) {
    OnboardingSelection selection(pageSections(), {"lofigirl"}, true);
    ChannelPick pick("UCaaaaaaaaaaaaaaaaaaaaaa", "Found One", "foundone", std::nullopt, "1K subscribers");
    selection.addPick(pick);
    selection.addTyped("UCbbbbbbbbbbbbbbbbbbbbbb");

    struct Case {
        std::string query;
        std::vector<std::string> keys;
        ChannelsPageState::SearchBlock block;
    };
    using Block = ChannelsPageState::SearchBlock;
    // A blank or spaces-only query shows everything. Any other query hides the ADDED block and
    // keeps only sections with a matching starter. No match shows an add button for a handle and
    // site results for words. Select-all is enabled only without a query.
    const std::vector<Case> cases{
        {"",
         {"added", "pick:UCaaaaaaaaaaaaaaaaaaaaaa", "typed:UCbbbbbbbbbbbbbbbbbbbbbb", "section:coders",
          "starter:coders/alphadev", "starter:coders/betacast", "section:music", "starter:music/lofigirl"},
         Block::none},
        {"   ",
         {"added", "pick:UCaaaaaaaaaaaaaaaaaaaaaa", "typed:UCbbbbbbbbbbbbbbbbbbbbbb", "section:coders",
          "starter:coders/alphadev", "starter:coders/betacast", "section:music", "starter:music/lofigirl"},
         Block::none},
        {"lofi", {"section:music", "starter:music/lofigirl"}, Block::none},
        // A lone "@" matches every starter yet counts as a query.
        {"@",
         {"section:coders", "starter:coders/alphadev", "starter:coders/betacast", "section:music",
          "starter:music/lofigirl"},
         Block::none},
        {"@somebody", {}, Block::addButton},
        {"cooking shows", {}, Block::results},
    };
    for (const auto& c : cases) {
        const auto state = ChannelsPageState::make(selection, c.query, false);
        EXPECT_EQ(keysOf(state), c.keys) << "'" << c.query << "'";
        EXPECT_EQ(state.searchBlock, c.block) << "'" << c.query << "'";
        EXPECT_EQ(state.selectAllEnabled, !ChannelsPageState::queryPresent(c.query)) << c.query;
    }
    EXPECT_EQ(ChannelsPageState::make(selection, "@somebody", false).addTitle, "Add @somebody");
    // The add title quotes a handle but reads "Add by channel id" for a channel id.
    EXPECT_EQ(ChannelsPageState::make(selection, "UCcccccccccccccccccccccc", false).addTitle, "Add by channel id");
}

TEST(ChannelsPageState, RowsShowTheirHandlesTicksAndLocks) {
    OnboardingSelection selection(pageSections(), {"lofigirl"}, true);
    selection.addTyped("UCbbbbbbbbbbbbbbbbbbbbbb");
    selection.addTyped("@typedname");
    const auto state = ChannelsPageState::make(selection, "", true);
    const auto find = [&](const std::string& key) {
        for (const auto& item : state.items)
            if (item.key == key) return item;
        ADD_FAILURE() << key;
        return ChannelChoiceItem{};
    };
    // Header titles are the names in capitals.
    EXPECT_EQ(find("added").title, "ADDED");
    EXPECT_EQ(find("section:music").title, "MUSIC");
    const auto alpha = find("starter:coders/alphadev");
    EXPECT_EQ(alpha.handle, "@alphadev");
    // Initials come from the first letters of the display name's words.
    EXPECT_EQ(alpha.initials, "AD");
    EXPECT_TRUE(alpha.ticked);
    EXPECT_FALSE(alpha.locked);
    const auto followed = find("starter:music/lofigirl");
    EXPECT_TRUE(followed.ticked);
    EXPECT_TRUE(followed.locked);
    // A typed channel id has no handle to show, so its row reads "Channel id".
    EXPECT_EQ(find("typed:UCbbbbbbbbbbbbbbbbbbbbbb").handle, "Channel id");
    EXPECT_EQ(find("typed:@typedname").handle, "@typedname");
    EXPECT_TRUE(state.showsImport);
    EXPECT_FALSE(ChannelsPageState::make(selection, "", false).showsImport);
    // Two pre-ticked, two typed and one locked of five.
    EXPECT_EQ(state.counter, "5 of 5 selected");
    EXPECT_EQ(state.selectAll, SelectAllState::all);
    // With every row selected the footer stays hidden.
    EXPECT_FALSE(state.footerVisible);
}

TEST(ChannelsPageState, SelectAllAndTheFooterFollowTheTicks) {
    OnboardingSelection selection(pageSections(), {"lofigirl"}, false);
    auto state = ChannelsPageState::make(selection, "", false);
    // The locked row counts as selected: some, and a press ticks the rest.
    EXPECT_EQ(state.selectAll, SelectAllState::some);
    EXPECT_TRUE(state.selectAllTarget);
    EXPECT_FALSE(state.footerVisible);
    selection.setAll(state.selectAllTarget);
    state = ChannelsPageState::make(selection, "", false);
    EXPECT_EQ(state.selectAll, SelectAllState::all);
    // Once all are ticked, the target flips, so the next press would untick.
    EXPECT_FALSE(state.selectAllTarget);

    OnboardingSelection none(pageSections(), {}, false);
    state = ChannelsPageState::make(none, "", false);
    // Without follows or pre-ticks nothing is selected, and the footer shows until something is.
    EXPECT_EQ(state.counter, "0 of 3 selected");
    EXPECT_TRUE(state.footerVisible);
    // With no ADDED block, items[0] is the coders header, so items[1] is the first starter row.
    ChannelsPageState::toggle(none, state.items[1]);
    EXPECT_FALSE(ChannelsPageState::make(none, "", false).footerVisible);
}

TEST(ChannelsPageState, ALockedRowIgnoresItsPress) {
    OnboardingSelection selection(pageSections(), {"lofigirl"}, false);
    const auto state = ChannelsPageState::make(selection, "lofi", false);
    const OnboardingSelection before = selection;
    // Under "lofi" the last item is the followed, locked starter; its press must leave the
    // selection equal.
    ChannelsPageState::toggle(selection, state.items.back());
    EXPECT_EQ(selection, before);
}

TEST(ChannelsPageState, ReturnAddsAPastedChannelSearchesWordsAndIgnoresTheRest) {
    using Kind = ChannelsPageState::Submit::Kind;
    struct Case {
        std::string query;
        Kind kind;
        std::string text;
    };
    // A handle or channel link is added as its bare handle without "@", a channel id is added as
    // is, words start a search, and "x" or an empty query does nothing.
    const std::vector<Case> cases{
        {"@somebody", Kind::addTyped, "somebody"},
        {"https://www.youtube.com/@linked", Kind::addTyped, "linked"},
        {"UCcccccccccccccccccccccc", Kind::addTyped, "UCcccccccccccccccccccccc"},
        {"cooking shows", Kind::search, "cooking shows"},
        {"x", Kind::nothing, ""},
        {"", Kind::nothing, ""},
    };
    for (const auto& c : cases) {
        const auto submitted = ChannelsPageState::submit(c.query);
        EXPECT_EQ(submitted.kind, c.kind) << c.query;
        EXPECT_EQ(submitted.text, c.text) << c.query;
    }
}

TEST(ChannelsPageState, AStarterMatchResetsTheSiteSearch) {
    const OnboardingSelection selection(pageSections(), {}, false);
    // Matching a starter resets the site search, and so does a blank query; words that match no
    // starter leave it.
    EXPECT_TRUE(ChannelsPageState::resetsSearch(selection, "beta"));
    EXPECT_TRUE(ChannelsPageState::resetsSearch(selection, "  "));
    EXPECT_FALSE(ChannelsPageState::resetsSearch(selection, "cooking"));
}
