// The quiet and tidy cards' words, counters and inks, by layout.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Tray/GroupSectionView.h"
#include "TelvaneCore/Tray/QuietCardLook.h"
#include "TelvaneCore/Tray/TidyCardLook.h"

using namespace telvane;

namespace {

using PillKind = ChannelCardState::Pill::Kind;
using Tone = CardStatusWord::Tone;
using Mark = TidyPillLook::Mark;

// One fixed clock for every card in this file; start and schedule times are set relative to it.
const Date cardLooksNow{700000000};

// A live stream began 600 s (10 minutes) before the clock and an upcoming one is due 5400 s (1 h
// 30 min) after it; an offline one gets neither time.
LiveSnapshot looksStream(const std::string& id, StreamPhase phase) {
    LiveSnapshot s{"chan"};
    s.videoId = id;
    s.title = "Title " + id;
    if (phase == StreamPhase::live) s.actualStart = cardLooksNow - 600;
    if (phase == StreamPhase::upcoming) s.scheduledStart = cardLooksNow + 5400;
    return s;
}

// The defaults describe one confirmed live stream in the "live" group with nothing unseen, so each
// case names only the fields that differ.
struct LooksRow {
    StreamPhase phase = StreamPhase::live;
    int streams = 1;
    bool confirmed = true;
    std::string groupId = "live";
    int unseen = 0;
};

ChannelStatus looksRowOf(const LooksRow& spec) {
    std::vector<LiveSnapshot> streams;
    // The stream list is filled only when streams exceeds one; for a single stream it stays empty
    // and only the row's own snapshot is passed.
    for (int i = 0; i < spec.streams && spec.streams > 1; ++i) {
        streams.push_back(looksStream("stream" + std::to_string(i), spec.phase));
    }
    // An offline row gets a snapshot with no video id, so no watch URL is built for it.
    const LiveSnapshot own =
        spec.phase == StreamPhase::offline ? LiveSnapshot{"chan"} : looksStream("stream0", spec.phase);
    FollowedChannel channel("chan", std::nullopt, "Chan TV", 0, spec.groupId);
    const auto& id = own.videoId;
    return ChannelStatus(channel, own, spec.phase, 60, id ? YouTubeURL::watchURL(*id) : std::nullopt, streams,
                         spec.confirmed, spec.unseen);
}

ChannelCardState looksCard(const ChannelStatus& row, GroupMode mode) {
    // Built once and shared by every card made here: an empty menu model and an empty watch
    // history.
    static const MenuModel menu(StreamPhase::offline, {}, "", {}, cardLooksNow);
    static const WatchHistory history;
    return ChannelCardState({.row = row,
                             .pickedId = std::nullopt,
                             .sectionMode = mode,
                             .now = cardLooksNow,
                             .menu = menu,
                             .history = history,
                             .trayVisible = true,
                             .onScreen = true});
}

// Maps group ids to modes for the looks; the "gone" id used below matches none of them.
const std::vector<ChannelGroup> looksGroups{
    ChannelGroup("live", "Live", true, 0, GroupMode::liveStreams),
    ChannelGroup("daily", "Daily", true, 1, GroupMode::dailyUploads),
    ChannelGroup("talks", "Talks", true, 2, GroupMode::shows),
    ChannelGroup("clips", "Clips", true, 3, GroupMode::shorts),
};

// The phase is always live; the cases differ only in kind, badge and status word.
ChannelCardState::Pill pillOf(PillKind kind, std::string badge = {}, CardStatusWord status = {}) {
    return {kind, std::move(badge), std::move(status), StreamPhase::live};
}

const ThemePalette& ember = ThemePalette::ember;
const ThemePalette& paper = ThemePalette::paper;

}  // namespace

// Countdowns are shouted in capitals, badges keep their wording, and a last-seen pill always reads
// "LAST SEEN" with the help text, whatever its status word says. The first flag is set only for
// live; the second is set for live, countdowns and badges. Another palette changes only the ink.
TEST(QuietCardLook, StatusWordByPill) {
    using Q = QuietCardLook;
    const char* help = Q::lastSeenHelp;
    struct Case {
        const char* what;
        ChannelCardState::Pill pill;
        const ThemePalette* palette;
        Q::StatusWord word;
    };
    const Case cases[] = {
        {"live", pillOf(PillKind::status, "", {"LIVE", Tone::live}), &ember, {"LIVE", Q::liveRed, true, true, ""}},
        {"countdown shouted",
         pillOf(PillKind::status, "", {"in 2h 5m", Tone::accent}),
         &ember,
         {"IN 2H 5M", Q::amber, false, true, ""}},
        {"ended",
         pillOf(PillKind::status, "", {"ENDED", Tone::quiet}),
         &ember,
         {"ENDED", TrayStyle::quiet().lastSeenInk, false, false, ""}},
        {"unconfirmed",
         pillOf(PillKind::lastSeen, "", {"LIVE", Tone::live}),
         &ember,
         {"LAST SEEN", rgb(0.55, 0.52, 0.48), false, false, help}},
        {"history badge as written",
         pillOf(PillKind::historyBadge, "Watched 2d ago"),
         &ember,
         {"Watched 2d ago", Q::amber, false, true, ""}},
        {"upload badge as written",
         pillOf(PillKind::uploadBadge, "new today"),
         &ember,
         {"new today", Q::amber, false, true, ""}},
        // Another theme changes the inks, never the weight.
        {"live on paper",
         pillOf(PillKind::status, "", {"LIVE", Tone::live}),
         &paper,
         {"LIVE", paper.live, true, true, ""}},
        {"ended on paper",
         pillOf(PillKind::status, "", {"ENDED", Tone::quiet}),
         &paper,
         {"ENDED", paper.textDim, false, false, ""}},
        {"countdown on paper",
         pillOf(PillKind::status, "", {"soon", Tone::accent}),
         &paper,
         {"SOON", paper.accent, false, true, ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(Q::statusWord(c.pill, *c.palette), c.word) << c.what;
}

// With one stream outside Shorts there is no count line, and Shorts adds the "Shorts · " prefix. A
// badge such as "3 NEW" turns into "3 new" in the line and replaces the counter outright.
// Otherwise the counter is index + 1 over the count, so index 11 of 12 reads "12 / 12".
TEST(QuietCardLook, CountLineAndCounter) {
    struct Case {
        std::size_t streams;
        std::optional<std::string> badge;
        bool isShorts;
        std::optional<std::string> line;
        std::size_t index;
        std::string counter;
    };
    const Case cases[] = {
        {1, std::nullopt, false, std::nullopt, 0, "1 / 1"},
        {2, std::nullopt, false, "2 streams", 1, "2 / 2"},
        {1, std::nullopt, true, "Shorts", 0, "1 / 1"},
        {3, std::nullopt, true, "Shorts \u00B7 3 streams", 0, "1 / 3"},
        {3, "3 NEW", false, "3 new", 0, "3 NEW"},
        {3, "3 NEW", true, "Shorts \u00B7 3 new", 2, "3 NEW"},
        {12, std::nullopt, false, "12 streams", 11, "12 / 12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuietCardLook::countLineText(c.streams, c.badge, c.isShorts), c.line) << c.streams;
        EXPECT_EQ(QuietCardLook::counterText(c.index, c.streams, c.badge), c.counter) << c.streams;
    }
}

TEST(QuietCardLook, FromTheCard) {
    struct Case {
        const char* what;
        LooksRow row;
        GroupMode mode;
        bool unconfirmed;
        RGBAColor titleInk;
        bool showsCounter;
        std::string counter;
        std::optional<std::string> line;
        bool caughtUp;
    };
    // Unconfirmed rows get the soft title ink instead of cream, and the counter shows only when
    // there is more than one stream. caughtUp is set only for an offline channel whose own group
    // is in uploads, shows or shorts mode. An unknown group, a live-streams group or a live
    // channel leaves it false.
    const RGBAColor cream = QuietCardLook::cream;
    const RGBAColor soft = QuietCardLook::soft;
    const Case cases[] = {
        {"confirmed live", {}, GroupMode::liveStreams, false, cream, false, "1 / 1", std::nullopt, false},
        {"unconfirmed live",
         {.confirmed = false},
         GroupMode::liveStreams,
         true,
         soft,
         false,
         "1 / 1",
         std::nullopt,
         false},
        {"two streams", {.streams = 2}, GroupMode::liveStreams, false, cream, true, "1 / 2", "2 streams", false},
        {"unseen shorts",
         {.phase = StreamPhase::upcoming, .streams = 3, .groupId = "clips", .unseen = 3},
         GroupMode::shorts,
         false,
         cream,
         true,
         "3 NEW",
         "Shorts \u00B7 3 new",
         false},
        {"offline in a live group",
         {.phase = StreamPhase::offline},
         GroupMode::liveStreams,
         false,
         cream,
         false,
         "1 / 1",
         std::nullopt,
         false},
        {"offline in an unknown group",
         {.phase = StreamPhase::offline, .groupId = "gone"},
         GroupMode::liveStreams,
         false,
         cream,
         false,
         "1 / 1",
         std::nullopt,
         false},
        {"offline in an uploads group",
         {.phase = StreamPhase::offline, .groupId = "daily"},
         GroupMode::dailyUploads,
         false,
         cream,
         false,
         "1 / 1",
         std::nullopt,
         true},
        {"offline in a shows group",
         {.phase = StreamPhase::offline, .groupId = "talks"},
         GroupMode::shows,
         false,
         cream,
         false,
         "1 / 1",
         std::nullopt,
         true},
        // The channel's own group decides, not the section it is shown in.
        {"offline in a shorts group, shown in live",
         {.phase = StreamPhase::offline, .groupId = "clips"},
         GroupMode::liveStreams,
         false,
         cream,
         false,
         "1 / 1",
         std::nullopt,
         true},
        {"live in a shows group",
         {.groupId = "talks"},
         GroupMode::shows,
         false,
         cream,
         false,
         "1 / 1",
         std::nullopt,
         false},
    };
    for (const auto& c : cases) {
        const QuietCardLook look(looksCard(looksRowOf(c.row), c.mode), c.mode, looksGroups, ember);
        EXPECT_EQ(look.unconfirmed, c.unconfirmed) << c.what;
        EXPECT_EQ(look.titleInk, c.titleInk) << c.what;
        EXPECT_EQ(look.showsCounter, c.showsCounter) << c.what;
        EXPECT_EQ(look.counter, c.counter) << c.what;
        EXPECT_EQ(look.countLine, c.line) << c.what;
        EXPECT_EQ(look.caughtUp, c.caughtUp) << c.what;
    }
    // On the paper palette an unconfirmed title takes the palette's secondary text ink, and the
    // count line takes its dim ink.
    const QuietCardLook onPaper(looksCard(looksRowOf({.confirmed = false}), GroupMode::liveStreams),
                                GroupMode::liveStreams, looksGroups, paper);
    EXPECT_EQ(onPaper.titleInk, paper.textSecondary);
    EXPECT_EQ(onPaper.countLineInk, paper.textDim);
}

// headerTitle raises only the first character: ß becomes "SS" because its capital is two letters,
// and a leading digit or '#' leaves the title as it was.
TEST(QuietCardLook, SectionTitlesRaiseOnlyTheFirstLetter) {
    // The sharp s grows into two capitals; the rest stays as written.
    EXPECT_EQ(
        GroupSectionView::headerTitle("\u00DFtra\u00DFe bei Nacht", NameStyle::asWritten, TrayLayout::quiet, "de_DE"),
        "SStra\u00DFe bei Nacht");
    EXPECT_EQ(GroupSectionView::headerTitle("9 to 5", NameStyle::asWritten, TrayLayout::quiet, "en_US"), "9 to 5");
    EXPECT_EQ(GroupSectionView::headerTitle("#mix", NameStyle::asWritten, TrayLayout::quiet, "en_US"), "#mix");
}

// Status pills carry a dot and badges a play mark, and only live glows. Ended and last-seen use
// the style's lastSeenInk on the quiet bed, while on paper the live inks and the raised bed come
// from the palette.
TEST(TidyCardLook, StatusPillByPill) {
    const TrayStyle tidy = TrayStyle::tidy();
    const TrayStyle paperTidy = TrayStyle::tidy().themed(paper);
    const char* help = QuietCardLook::lastSeenHelp;
    using T = TidyCardLook;
    struct Case {
        const char* what;
        ChannelCardState::Pill pill;
        const TrayStyle* style;
        const ThemePalette* palette;
        TidyPillLook look;
    };
    const Case cases[] = {
        {"live glows",
         pillOf(PillKind::status, "", {"LIVE", Tone::live}),
         &tidy,
         &ember,
         {"LIVE", Mark::dot, true, T::liveInk, T::liveBed, ""}},
        {"countdown",
         pillOf(PillKind::status, "", {"in 5 min", Tone::accent}),
         &tidy,
         &ember,
         {"IN 5 MIN", Mark::dot, false, T::accentInk, T::accentBed, ""}},
        {"ended",
         pillOf(PillKind::status, "", {"ENDED", Tone::quiet}),
         &tidy,
         &ember,
         {"ENDED", Mark::dot, false, tidy.lastSeenInk, T::quietBed, ""}},
        {"unconfirmed",
         pillOf(PillKind::lastSeen, "", {"LIVE", Tone::live}),
         &tidy,
         &ember,
         {"LAST SEEN", Mark::dot, false, tidy.lastSeenInk, T::quietBed, help}},
        {"history badge",
         pillOf(PillKind::historyBadge, "Watched 2d ago"),
         &tidy,
         &ember,
         {"Watched 2d ago", Mark::play, false, T::accentInk, T::accentBed, ""}},
        {"upload badge",
         pillOf(PillKind::uploadBadge, "new today"),
         &tidy,
         &ember,
         {"new today", Mark::play, false, T::accentInk, T::accentBed, ""}},
        {"live on paper",
         pillOf(PillKind::status, "", {"LIVE", Tone::live}),
         &paperTidy,
         &paper,
         {"LIVE", Mark::dot, true, paper.live, paper.liveWash, ""}},
        {"ended on paper",
         pillOf(PillKind::status, "", {"ENDED", Tone::quiet}),
         &paperTidy,
         &paper,
         {"ENDED", Mark::dot, false, paperTidy.lastSeenInk, paper.raised, ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(T::statusPill(c.pill, *c.style, *c.palette), c.look) << c.what;
}

TEST(TidyCardLook, FromTheCard) {
    struct Case {
        const char* what;
        LooksRow row;
        GroupMode mode;
        std::optional<std::string> count;
        bool shorts;
        bool caughtUp;
    };
    const Case cases[] = {
        {"one stream", {}, GroupMode::liveStreams, std::nullopt, false, false},
        {"three streams", {.streams = 3}, GroupMode::liveStreams, "1/3", false, false},
        {"unseen shorts",
         {.phase = StreamPhase::upcoming, .streams = 2, .groupId = "clips", .unseen = 4},
         GroupMode::shorts,
         "4 NEW",
         true,
         false},
        {"offline in a live group",
         {.phase = StreamPhase::offline},
         GroupMode::liveStreams,
         std::nullopt,
         false,
         false},
        {"offline in an uploads group",
         {.phase = StreamPhase::offline, .groupId = "daily"},
         GroupMode::dailyUploads,
         std::nullopt,
         false,
         true},
    };
    for (const auto& c : cases) {
        const TidyCardLook look(looksCard(looksRowOf(c.row), c.mode), c.mode, looksGroups, TrayStyle::tidy(), ember);
        // Only the count's text is compared here: the tidy count is written without spaces
        // ("1/3"), and unseen items replace it with "4 NEW".
        EXPECT_EQ(look.count ? std::optional(look.count->text) : std::nullopt, c.count) << c.what;
        EXPECT_EQ(look.shorts.has_value(), c.shorts) << c.what;
        EXPECT_EQ(look.caughtUp, c.caughtUp) << c.what;
    }
    // On paper the SHORTS pill has no mark and uses the secondary text ink on the raised colour at
    // 0.88 alpha; the count sits on the ground colour at 0.72 alpha.
    const TidyCardLook shorts(looksCard(looksRowOf({.streams = 2}), GroupMode::shorts), GroupMode::shorts, looksGroups,
                              TrayStyle::tidy(), paper);
    ASSERT_TRUE(shorts.shorts && shorts.count);
    EXPECT_EQ(*shorts.shorts,
              (TidyPillLook{"SHORTS", Mark::none, false, paper.textSecondary, paper.raised.withAlpha(0.88), ""}));
    EXPECT_EQ(shorts.count->ink, paper.textPrimary);
    EXPECT_EQ(shorts.count->bed, paper.ground.withAlpha(0.72));
}

TEST(QuietCardLook, MutedPixels) {
    struct Case {
        RGBAColor pixel;
        RGBAColor muted;
    };
    // Muting darkens: mid-grey 0.5 falls to 0.42 in each channel, pure red keeps more red than
    // green or blue, black stays black and alpha passes through.
    const Case cases[] = {
        {rgb(0.5, 0.5, 0.5), rgb(0.42, 0.42, 0.42)},  // a grey only darkens
        {rgb(1, 0, 0), rgb(0.408190, 0.058190, 0.058190)},
        {rgb(0, 0, 0), rgb(0, 0, 0)},                                      // never below black
        {rgb(0, 0, 1).withAlpha(0.5), RGBAColor{0.0, 0.0, 0.31693, 0.5}},  // opacity kept
    };
    for (const auto& c : cases) {
        // Colour channels are compared within 1e-6 and alpha exactly.
        const RGBAColor m = QuietCardLook::muted(c.pixel);
        EXPECT_NEAR(m.red, c.muted.red, 1e-6);
        EXPECT_NEAR(m.green, c.muted.green, 1e-6);
        EXPECT_NEAR(m.blue, c.muted.blue, 1e-6);
        EXPECT_EQ(m.alpha, c.muted.alpha);
    }
}
