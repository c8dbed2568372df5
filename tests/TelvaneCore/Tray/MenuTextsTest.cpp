/*
 * Checks the tray's text output: the compact headline, the upcoming banner title, each row's
 * one-line status and the full menu dump. Rows come from trayRow specs whose times are seconds
 * relative to trayNow, so a negative startIn means the scheduled start has passed.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/MenuModelBuilder.h"
#include "TelvaneCore/Tray/MenuTexts.h"
#include "TelvaneCore/Tray/TrayRows.h"

using namespace telvane;
using namespace telvane::test;

namespace {

// An upcoming row showing an upload published age seconds before trayNow, which the headline
// counts as a new vid.
ChannelStatus upload(const char* handle, double age) {
    RowSpec spec{handle, StreamPhase::upcoming};
    spec.published = age;
    return trayRow(spec);
}

// An upcoming row whose start is startIn seconds from trayNow, or that has no start when startIn
// is empty. The spec's third field, left true here, is what the unconfirmed rows set to false.
ChannelStatus scheduled(const char* handle, std::optional<double> startIn) {
    return trayRow({handle, StreamPhase::upcoming, true, startIn});
}

}  // namespace

TEST(MenuTexts, Headline) {
    const ChannelStatus liveA = trayRow({"ann", StreamPhase::live});
    const ChannelStatus liveB = trayRow({"bob", StreamPhase::live});
    const ChannelStatus unconfirmed = trayRow({"cat", StreamPhase::live, false});
    const ChannelStatus noShow = scheduled("nos", -4000);
    const ChannelStatus late = scheduled("lat", -1200);
    RowSpec titled{"dee", StreamPhase::upcoming, true, 1800};
    titled.title = "Dee Live";
    struct Case {
        std::vector<ChannelStatus> rows;
        std::string headline;
        const char* what;
    };
    // Worked timings: -4000 s reads as 1h 6m late and -1200 s as 20 min late. The no-show ranks
    // after an on-time stream, while a merely late one ranks before a stream starting in 60 s.
    // Unconfirmed live rows stay out of the live count and only give Checking… when nothing else
    // leads.
    const Case cases[] = {
        {{}, "Quiet \u2014 no lives", "nothing"},
        {{trayRow({"off"}), trayRow({"end", StreamPhase::ended})}, "Quiet \u2014 no lives", "only quiet rows"},
        {{liveA, upload("u1", 60), scheduled("s1", 600), upload("u2", 60), liveB, upload("u3", 60)},
         "2 live now \u00B7 3 new vids \u00B7 1 scheduled",
         "live, uploads, scheduled"},
        {{liveA}, "@ann is LIVE", "one live"},
        {{unconfirmed, trayRow(titled)}, "Dee Live in 30 min", "a schedule leads over checking"},
        {{unconfirmed}, "Checking\u2026", "unconfirmed alone"},
        {{upload("u1", 60)}, "1 new vid", "one upload drops the quiet text"},
        {{noShow, scheduled("ontime", 7200)}, "@ontime in 2h", "a no-show goes after an on-time stream"},
        {{late, scheduled("ontime", 60)}, "@lat late \u00B7 20 min", "late is earlier than on time"},
        {{noShow}, "@nos late \u00B7 1h 6m", "a lone no-show"},
        {{scheduled("x", std::nullopt), scheduled("y", std::nullopt)}, "2 scheduled", "no start, no name"},
        {{unconfirmed, liveA, scheduled("s1", 600)}, "@ann is LIVE \u00B7 1 scheduled", "unconfirmed live ignored"},
    };
    for (const auto& c : cases) EXPECT_EQ(TrayHeadline::compact(c.rows, trayNow), c.headline) << c.what;
}

TEST(MenuTexts, BannerTitle) {
    // 30 s ahead gives a seconds countdown, a passed start gives starting soon, and no start gives
    // scheduled.
    RowSpec named{"chan", StreamPhase::upcoming, true, 30};
    named.title = "Chan";
    EXPECT_EQ(upcomingBannerTitle(trayRow(named), trayNow), "Chan goes live in 30s");
    named.startIn = -10;
    EXPECT_EQ(upcomingBannerTitle(trayRow(named), trayNow), "Chan starting soon");
    named.startIn.reset();
    EXPECT_EQ(upcomingBannerTitle(trayRow(named), trayNow), "Chan scheduled");
}

TEST(MenuTexts, StatusLine) {
    ChannelStatus titled = trayRow({"news", StreamPhase::live});
    titled.snapshot.title = "";
    titled.watchURL = "https://www.youtube.com/watch?v=news-vid1";
    struct Case {
        ChannelStatus row;
        std::string line;
    };
    // Fields are handle, phase, title, watch address or -, and status. A leading @ is not doubled,
    // and the emptied title leaves its field blank. The probable no-show note appears at 7200 s
    // past but not at 1200 s.
    const Case cases[] = {
        {trayRow({"off"}), "@off | offline | @off | - | offline"},
        {trayRow({"@off"}), "@off | offline | @off | - | offline"},
        {trayRow({"end", StreamPhase::ended}), "@end | ended | @end | - | ended"},
        {titled, "@news | live |  | https://www.youtube.com/watch?v=news-vid1 | LIVE"},
        {trayRow({"unc", StreamPhase::live, false}), "@unc | live | @unc | - | LIVE (unconfirmed)"},
        {scheduled("soon", 300), "@soon | upcoming | @soon | - | in 5 min"},
        {scheduled("lat", -1200), "@lat | upcoming | @lat | - | late \u00B7 20 min"},
        {scheduled("nos", -7200), "@nos | upcoming | @nos | - | late \u00B7 2h (probable no-show)"},
        {scheduled("nostart", std::nullopt), "@nostart | upcoming | @nostart | - | scheduled"},
    };
    for (const auto& c : cases) EXPECT_EQ(statusLine(c.row, trayNow), c.line) << c.line;
}

TEST(MenuTexts, DumpWithoutSections) {
    // With no rows and no sections, the dump ends in (no channels).
    MenuModel none(StreamPhase::offline, {}, "Quiet \u2014 no lives", {}, trayNow);
    EXPECT_EQ(renderMenuModel(none, trayNow),
              "TELVANE menu\noverall: offline\nheadline: Quiet \u2014 no lives\n(no channels)");

    // The row carries two streams. Only sectioned output marks it x2, and sections without rows
    // print (empty).
    ChannelStatus twice = trayRow({"two", StreamPhase::live});
    LiveSnapshot second = twice.snapshot;
    second.videoId = "two-vid2";
    twice.streams.push_back(second);
    MenuModel flat(StreamPhase::live, {twice}, "@two is LIVE", {}, trayNow);
    // No stream count outside sections.
    EXPECT_EQ(renderMenuModel(flat, trayNow),
              "TELVANE menu\noverall: live\nheadline: @two is LIVE\n- @two | live | @two | - | LIVE");

    const MenuModel sectioned = makeMenuModel({twice}, trayNow);
    const std::string dump = renderMenuModel(sectioned, trayNow);
    EXPECT_NE(dump.find("[Live]\n- @two | live | @two | - | LIVE x2\n[Ambient streams]\n  (empty)"), std::string::npos)
        << dump;
    EXPECT_FALSE(dump.ends_with("\n"));
}
