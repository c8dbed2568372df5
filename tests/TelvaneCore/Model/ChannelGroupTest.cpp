/*
 * Tests ChannelGroup, the named sections that channels are filed under, and its static helpers.
 * normalized removes duplicates, sorts the groups and ends the list with idle, and makeId turns a
 * label into a free id. groupDropIndex, groupOrder and renumbered handle drag reordering while
 * idle and _today stay put. The lookups and mode helpers decide which group and GroupMode apply to
 * a channel row or to the picture-in-picture player, and JSON decoding keeps what it can from bad
 * input.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/ChannelStatus.h"

using namespace telvane;

namespace {

// Builds a user group with alerts off and the label defaulting to the id, which keeps the tables
// short.
ChannelGroup g(const char* id, std::int64_t sortIndex, GroupMode mode = GroupMode::liveStreams,
               const char* label = nullptr) {
    return ChannelGroup(id, label ? label : id, false, sortIndex, mode);
}

std::vector<std::string> idsOf(const std::vector<ChannelGroup>& groups) {
    std::vector<std::string> out;
    for (const auto& group : groups) out.push_back(group.id);
    return out;
}

using Ids = std::vector<std::string>;

}  // namespace

TEST(ChannelGroup, BuiltIns) {
    EXPECT_EQ(ChannelGroup::live(), ChannelGroup("live", "Live", true, 0, GroupMode::liveStreams));
    EXPECT_EQ(ChannelGroup::today(), ChannelGroup("_today", "Last 24h", true, -1, GroupMode::shows));
    EXPECT_EQ(idsOf(ChannelGroup::defaults()), (Ids{"live", "ambient", "webcam", "idle"}));
    EXPECT_EQ(ChannelGroup::idle().sortIndex, 1000);
    EXPECT_TRUE(ChannelGroup::idle().isIdleBucket());
    EXPECT_TRUE(ChannelGroup::today().isTodayBucket());
    // The constructor trims spaces and newlines from the label but keeps the id exactly as given.
    EXPECT_EQ(ChannelGroup("x", "  News \n", false, 0, GroupMode::shows).label, "News");
    EXPECT_EQ(ChannelGroup(" x ", "L", false, 0, GroupMode::shows).id, " x ");
}

TEST(ChannelGroup, Normalized) {
    const auto empty = ChannelGroup::normalized({});
    ASSERT_EQ(empty.size(), 1u);
    // With no groups at all, idle is created with sortIndex 1 and the label Idle, not with the
    // built-in idle's 1000.
    EXPECT_EQ(empty[0], ChannelGroup("idle", "Idle", false, 1, GroupMode::liveStreams));

    // Of the two news entries, the one given later (shows mode, sortIndex 1) is kept, and it sorts
    // ahead of a at 5.
    const auto twice = ChannelGroup::normalized({g("news", 9), g("a", 5), g("news", 1, GroupMode::shows)});
    EXPECT_EQ(idsOf(twice), (Ids{"news", "a", "idle"}));
    EXPECT_EQ(twice[0].mode, GroupMode::shows);

    const auto gains = ChannelGroup::normalized({g("a", 0), g("b", 5), g("c", 2)});
    EXPECT_EQ(idsOf(gains), (Ids{"a", "c", "b", "idle"}));
    // idle is appended one past the highest sortIndex: b at 5 gives 6.
    EXPECT_EQ(gains.back().sortIndex, 6);

    // An idle group given by the caller keeps its label but is moved last and renumbered to 3 + 1
    // = 4.
    const auto parked = ChannelGroup::normalized({g("idle", -4, GroupMode::liveStreams, "Parked"), g("a", 3)});
    EXPECT_EQ(idsOf(parked), (Ids{"a", "idle"}));
    EXPECT_EQ(parked.back().label, "Parked");
    EXPECT_EQ(parked.back().sortIndex, 4);

    // A live group with exactly this label comes back under another label, so normalized rewrites
    // that label.
    const auto renamed = ChannelGroup::normalized({g("live", 0, GroupMode::liveStreams, "Live streamers")});
    EXPECT_EQ(renamed[0].label, "Vibe coders");

    // Equal sortIndex values fall back to ordering by id.
    EXPECT_EQ(idsOf(ChannelGroup::normalized({g("b", 3), g("a", 3)})), (Ids{"a", "b", "idle"}));

    // At the top of the range "idle" cannot go one higher but still goes last.
    const auto top = ChannelGroup::normalized({g("zz", INT64_MAX), g("a", 0)});
    EXPECT_EQ(idsOf(top), (Ids{"a", "zz", "idle"}));
    EXPECT_EQ(top.back().sortIndex, INT64_MAX);
}

TEST(ChannelGroup, JSONForm) {
    struct Case {
        const char* json;
        std::optional<ChannelGroup> expected;
    };
    // A missing or null key takes its default: mode liveStreams, alerts off, sortIndex 0 and the
    // label equal to the id. An unknown mode name or a non-string mode also gives liveStreams. A
    // sortIndex of 1e400, beyond the int64 range, falls to 0, while alertsEnabled in the same
    // object is kept.
    const Case cases[] = {
        {R"({"id":"news","label":"  News "})", ChannelGroup("news", "News", false, 0, GroupMode::liveStreams)},
        {R"({"id":"n","label":"N","mode":"episodes"})", ChannelGroup("n", "N", false, 0, GroupMode::liveStreams)},
        {R"({"id":"n","label":"N","mode":7})", ChannelGroup("n", "N", false, 0, GroupMode::liveStreams)},
        {R"({"id":"n","label":"N","mode":"shorts","alertsEnabled":true,"sortIndex":-3})",
         ChannelGroup("n", "N", true, -3, GroupMode::shorts)},
        {R"({"id":"n","label":"N","alertsEnabled":null,"sortIndex":null})",
         ChannelGroup("n", "N", false, 0, GroupMode::liveStreams)},
        // A bad value costs only its key; without an id there is no group.
        {R"({"id":"n","label":"N","sortIndex":"2"})", ChannelGroup("n", "N", false, 0, GroupMode::liveStreams)},
        {R"({"id":"n","label":"N","alertsEnabled":1})", ChannelGroup("n", "N", false, 0, GroupMode::liveStreams)},
        {R"({"id":"n","label":"N","sortIndex":1e400,"alertsEnabled":true})",
         ChannelGroup("n", "N", true, 0, GroupMode::liveStreams)},
        {R"({"id":"n"})", ChannelGroup("n", "n", false, 0, GroupMode::liveStreams)},
        {R"({"id":"n","label":["N"]})", ChannelGroup("n", "n", false, 0, GroupMode::liveStreams)},
        {R"({"label":"N"})", std::nullopt},
        {R"({"id":5,"label":"N"})", std::nullopt},
        {R"("n")", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = decodeJSON<ChannelGroup>(parseJSON(c.json).value());
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.json;
        if (got && c.expected) {
            EXPECT_EQ(*got, *c.expected) << c.json;
        }
    }
    const ChannelGroup shows("s", "Shows", true, 4, GroupMode::shows);
    // The encoder writes its keys in alphabetical order and the mode as its name.
    EXPECT_EQ(dumpCompact(encodeJSON(shows)),
              R"({"alertsEnabled":true,"id":"s","label":"Shows","mode":"shows","sortIndex":4})");
    EXPECT_EQ(decodeJSON<ChannelGroup>(encodeJSON(shows)), shows);
}

TEST(ChannelGroup, MakeId) {
    const std::vector<ChannelGroup> news{g("news", 0), g("news-2", 1)};
    struct Case {
        std::string label;
        std::vector<ChannelGroup> existing;
        std::string id;
    };
    // Letters are lowercased and each space becomes one dash, so two spaces give two dashes; a tab
    // and punctuation are dropped. A label left empty falls back to group. On a clash the first
    // free suffix from -2 upward is used, so news with news-2 already taken gives news-3.
    const Case cases[] = {
        {"", {}, "group"},
        {"!!!", {}, "group"},
        {"Caf\xC3\xA9 Live!", {}, "caf\xC3\xA9-live"},
        {"My  Group", {}, "my--group"},
        {" a\tb ", {}, "-ab-"},
        {"News", news, "news-3"},
        {"News", {g("news", 0)}, "news-2"},
        {"", {g("group", 0)}, "group-2"},
    };
    for (const auto& c : cases) EXPECT_EQ(ChannelGroup::makeId(c.label, c.existing), c.id) << c.label;
}

TEST(ChannelGroup, DragOrder) {
    const Ids withToday{"_today", "live", "news", "idle"};
    // The hover index is clamped into the movable slots. With only live and news movable, -3 gives
    // 0 and 9 gives 1, and idle and _today get no index at all. When idle is the only group, a new
    // id still gets slot 0.
    EXPECT_EQ(ChannelGroup::groupDropIndex("news", -3, withToday), 0);
    EXPECT_EQ(ChannelGroup::groupDropIndex("news", 9, withToday), 1);
    EXPECT_EQ(ChannelGroup::groupDropIndex("idle", 0, withToday), std::nullopt);
    EXPECT_EQ(ChannelGroup::groupDropIndex("_today", 0, withToday), std::nullopt);
    EXPECT_EQ(ChannelGroup::groupDropIndex("x", 4, Ids{"idle"}), 0);

    struct Case {
        Ids ids;
        const char* moving;
        int hover;
        Ids expected;
        const char* what;
    };
    // groupOrder returns the list unchanged when the moving id is idle, is unknown or is dropped
    // on its own slot. _today stays first and idle stays last.
    const Case cases[] = {
        {{"live", "news", "music"}, "music", 0, {"music", "live", "news"}, "to the front"},
        {{"live", "news", "music"}, "live", 2, {"news", "music", "live"}, "to the end"},
        {{"live", "news", "idle"}, "idle", 0, {"live", "news", "idle"}, "idle cannot move"},
        {{"live", "news"}, "gone", 0, {"live", "news"}, "unknown id"},
        {{"live", "news"}, "news", 1, {"live", "news"}, "dropped in place"},
        // With "Last 24h" shown first, the last movable slot is still reachable.
        {withToday, "live", 9, {"_today", "news", "live", "idle"}, "to the last slot past the history"},
        {withToday, "news", 0, {"_today", "news", "live", "idle"}, "to the first slot past the history"},
    };
    for (const auto& c : cases) EXPECT_EQ(ChannelGroup::groupOrder(c.ids, c.moving, c.hover), c.expected) << c.what;
}

TEST(ChannelGroup, Renumbered) {
    // Listed ids go first in the listed order and the rest follow in their old order. The loop
    // below checks that each sortIndex is reset to its position.
    const auto out =
        ChannelGroup::renumbered({g("live", 0), g("news", 1), g("music", 2), g("idle", 3)}, {"music", "live"});
    EXPECT_EQ(idsOf(out), (Ids{"music", "live", "news", "idle"}));
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].sortIndex, static_cast<std::int64_t>(i));
}

TEST(ChannelGroup, Lookups) {
    const std::vector<ChannelGroup> liveIdle{g("live", 0), g("idle", 1)};
    const std::vector<ChannelGroup> noLive{g("news", 0), g("idle", 1)};
    // homeId sends an empty id and idle to live. For an empty id, sectionId uses live when the
    // list has it and idle otherwise, and it sends an unknown id to idle. group and modeFor fall
    // back to the built-in live group and liveStreams.
    EXPECT_EQ(ChannelGroup::homeId(""), "live");
    EXPECT_EQ(ChannelGroup::homeId("idle"), "live");
    EXPECT_EQ(ChannelGroup::homeId("news"), "news");
    EXPECT_EQ(ChannelGroup::sectionId("", liveIdle), "live");
    EXPECT_EQ(ChannelGroup::sectionId("", noLive), "idle");
    EXPECT_EQ(ChannelGroup::sectionId("other", liveIdle), "idle");
    EXPECT_EQ(ChannelGroup::sectionId("news", noLive), "news");
    EXPECT_EQ(ChannelGroup::group("nope", noLive), ChannelGroup::live());
    EXPECT_EQ(ChannelGroup::group("news", noLive), noLive[0]);
    EXPECT_EQ(ChannelGroup::modeFor("nope", noLive), GroupMode::liveStreams);

    EXPECT_TRUE(ChannelGroup::isMovableGroup("news"));
    EXPECT_FALSE(ChannelGroup::isMovableGroup("idle"));
    EXPECT_FALSE(ChannelGroup::isDeletableGroup("_today"));
    EXPECT_FALSE(ChannelGroup::isDeletableGroup("live"));
}

TEST(ChannelGroup, RowAndPlayerModes) {
    const std::vector<ChannelGroup> groups{g("live", 0), g("shortsy", 1, GroupMode::shorts),
                                           g("eps", 2, GroupMode::shows), g("alsoLive", 3)};
    // The two snapshots differ only in having publishedAt or actualStart set, and the expectations
    // below change between them.
    LiveSnapshot uploadSnap{"chan"};
    uploadSnap.publishedAt = Date{100};
    LiveSnapshot liveSnap{"chan"};
    liveSnap.actualStart = Date{100};

    auto row = [](FollowedChannel channel, LiveSnapshot s) {
        return ChannelStatus(std::move(channel), std::move(s), StreamPhase::upcoming, 60, std::nullopt);
    };
    const FollowedChannel withShorts("abc", {}, {}, 0, "live", "shortsy");
    const ChannelStatus shortUpload = row(withShorts, uploadSnap);
    // An upload in a shorts group shows as shorts in the row and plays in a vertical player, yet
    // pipMode stays liveStreams.
    EXPECT_EQ(ChannelGroup::rowMode(shortUpload, groups), GroupMode::shorts);
    EXPECT_EQ(ChannelGroup::pipAspect(shortUpload, groups), PipAspect::vertical);
    EXPECT_EQ(ChannelGroup::pipMode(shortUpload, groups), GroupMode::liveStreams);

    const ChannelStatus shortLive = row(withShorts, liveSnap);
    // The same channel with the live snapshot falls back to liveStreams and a widescreen player.
    EXPECT_EQ(ChannelGroup::rowMode(shortLive, groups), GroupMode::liveStreams);
    EXPECT_EQ(ChannelGroup::pipAspect(shortLive, groups), PipAspect::widescreen);

    const FollowedChannel episodes("abc", {}, {}, 0, "eps");
    EXPECT_EQ(ChannelGroup::pipMode(row(episodes, uploadSnap), groups), GroupMode::shows);
    EXPECT_EQ(ChannelGroup::pipMode(row(episodes, liveSnap), groups), GroupMode::liveStreams);

    const FollowedChannel liveEpisodes("abc", {}, {}, 0, "live", "alsoLive");
    // With two liveStreams groups the channel has no episodes group, and modes collects the
    // distinct modes of the channel's groups.
    EXPECT_EQ(ChannelGroup::episodesGroup(liveEpisodes, groups), std::nullopt);
    EXPECT_EQ(ChannelGroup::rowMode(row(liveEpisodes, uploadSnap), groups), GroupMode::liveStreams);
    EXPECT_EQ(ChannelGroup::modes(withShorts, groups),
              (std::set<GroupMode>{GroupMode::liveStreams, GroupMode::shorts}));
    EXPECT_EQ(ChannelGroup::modes(liveEpisodes, groups), (std::set<GroupMode>{GroupMode::liveStreams}));

    FollowedChannel history("abc");
    history.groupId = "_today";
    // A channel filed under _today counts as a history row; one filed under eps does not.
    EXPECT_TRUE(ChannelGroup::isHistoryRow(row(history, uploadSnap)));
    EXPECT_FALSE(ChannelGroup::isHistoryRow(row(episodes, uploadSnap)));
}
