/*
 * Checks the add bar's helpers in PopoverView. It covers which groups can take a new channel,
 * which group an address suggests, where the choice falls when its group is gone, and whether
 * typed or pasted text is added at once rather than held back for a search. The shared `groups`
 * list feeds most cases, so its order and members decide several expectations.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/PopoverView.h"

using namespace telvane;
namespace P = PopoverView;

namespace {

// Builds a group whose label differs from its id, so the label checks below can tell the two
// apart. The third constructor argument is always false here.
ChannelGroup group(const char* id, const char* label, GroupMode mode, std::int64_t sortIndex) {
    return ChannelGroup(id, label, false, sortIndex, mode);
}

// Listed out of order, with both buckets and a repeated id.
const std::vector<ChannelGroup> groups = {
    group("series", "Series", GroupMode::shows, 3),
    ChannelGroup::idle(),
    group("_today", "Today", GroupMode::dailyUploads, 0),
    ChannelGroup::live(),
    group("clips", "Clips", GroupMode::shorts, 2),
    group("clips2", "More clips", GroupMode::shorts, 4),
};

std::vector<std::string> popoverViewAddBarIdsOf(const std::vector<ChannelGroup>& list) {
    std::vector<std::string> ids;
    for (const auto& g : list) ids.push_back(g.id);
    return ids;
}

}  // namespace

TEST(PopoverViewAddBar, AddableGroupsLeaveOutTheBuckets) {
    // Idle and "_today" are dropped. Live leads, and the rest follow in ascending sortIndex 2, 3,
    // 4 rather than in their listed order.
    EXPECT_EQ(popoverViewAddBarIdsOf(P::addableGroups(groups)), (std::vector<std::string>{"live", "clips", "series", "clips2"}));
    // A list holding only the idle group leaves nothing to add to.
    EXPECT_TRUE(P::addableGroups({ChannelGroup::idle()}).empty());
}

TEST(PopoverViewAddBar, AddressHintsMoveTheChoice) {
    struct Case {
        const char* text;
        std::vector<ChannelGroup> groups;
        const char* group;
    };
    // Holds no shorts-mode group, so a shorts address has nothing to move the choice to.
    const std::vector<ChannelGroup> noShorts = {ChannelGroup::live(), group("series", "Series", GroupMode::shows, 1)};
    // A shorts address lands on "clips" (sortIndex 2), not on the later "clips2". A videos address
    // lands on the shows group. A bare channel address or search text leaves the choice alone.
    const Case cases[] = {
        {"https://www.youtube.com/@SomeOne/shorts", groups, "clips"},
        {"https://www.youtube.com/@SomeOne/videos", groups, "series"},
        {"https://www.youtube.com/@SomeOne", groups, "current"},
        {"lofi beats", groups, "current"},
        {"https://www.youtube.com/@SomeOne/shorts", noShorts, "current"},
    };
    // "current" is not the id of any group, yet it comes back unchanged whenever no hint applies.
    for (const Case& c : cases) EXPECT_EQ(P::suggestedGroup(c.text, "current", c.groups), c.group) << c.text;
}

TEST(PopoverViewAddBar, TheChoiceFallsBackWhenItsGroupGoes) {
    struct Case {
        const char* current;
        std::vector<ChannelGroup> groups;
        const char* target;
        const char* label;
    };
    // A current id that still names a group is kept. A deleted id, or "idle", falls to live. With
    // only series left, the target becomes series while the label still reads "Live". With only
    // idle, the deleted id stays as the target.
    const Case cases[] = {
        {"series", groups, "series", "Series"},
        {"deleted", groups, "live", "Live"},
        {"idle", groups, "live", "Live"},
        {"deleted", {group("series", "Series", GroupMode::shows, 1)}, "series", "Live"},
        {"deleted", {ChannelGroup::idle()}, "deleted", "Live"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(P::addTargetGroupId(c.current, c.groups), c.target) << c.current;
        EXPECT_EQ(P::groupOrLive(c.current, c.groups), c.label) << c.current;
    }
}

TEST(PopoverViewAddBar, OnlyASearchHoldsTheTextBack) {
    struct Case {
        const char* text;
        bool adds;
    };
    // Only the multi-word query and "@ab" are held back. Empty text, a lone letter and a watch
    // address all add as typed.
    const Case cases[] = {
        {"@SomeOne", true},
        {"https://www.youtube.com/@SomeOne", true},
        {"UCabcdefghijklmnopqrstuv", true},
        {"lofi beats", false},
        // A bare word is a handle as well as a query.
        {"lofi", true},
        {"@ab", false},
        {"a", true},
        {"", true},
        {"https://www.youtube.com/watch?v=abcdefghijk", true},
    };
    for (const Case& c : cases) EXPECT_EQ(P::addsAsTyped(c.text), c.adds) << c.text;
}

TEST(PopoverViewAddBar, PasteTrimsAndAddsOnlyAChannel) {
    struct Case {
        const char* clipboard;
        std::optional<std::string> text;
        bool adds;
    };
    // Surrounding spaces, tabs and CR/LF are trimmed. Clipboard text that is empty or only
    // whitespace gives no paste at all, and a pasted query is kept as text but not added.
    const Case cases[] = {
        {"  https://www.youtube.com/@SomeOne \n", "https://www.youtube.com/@SomeOne", true},
        {"\t@SomeOne\r\n", "@SomeOne", true},
        {"lofi beats\n", "lofi beats", false},
        {" \n\t", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const Case& c : cases) {
        const auto paste = P::paste(c.clipboard);
        // ASSERT ends the test on a mismatch, so the dereference of `c.text` below never runs when
        // the expected value is empty.
        ASSERT_EQ(paste.has_value(), c.text.has_value()) << c.clipboard;
        if (!paste) continue;
        EXPECT_EQ(paste->text, *c.text);
        EXPECT_EQ(paste->adds, c.adds) << c.clipboard;
    }
}
