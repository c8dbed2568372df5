#include <gtest/gtest.h>

#include "TelvaneCore/Shell/CLI.h"
#include "TelvaneCore/Shell/EmptyMenu.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Store/HistoryStore.h"
#include "TelvaneCore/Watcher/WatcherFixture.h"

namespace telvane {
namespace {

using namespace telvane::testing;

const std::string emptyMenuText(testing::emptyMenu);

TEST(CLIPoll, AnEmptyFolderPrintsTheEmptyMenuAndAsksNothing) {
    test::TempDir dir;
    auto catalog = std::make_shared<ScriptedCatalog>();
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"menu"}, {"once"}, {"watch"}, {"--channels"}}) {
        auto output = CLI::run(arguments, catalog, StateDirectory{dir.path()}, kT0);
        EXPECT_EQ(output, (CLI::Output{{emptyMenuText}, {}, 0}));
    }
    EXPECT_TRUE(catalog->calls().empty());
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// One poll over a roster given on the command line: the live channel's row,
// and its event line for "once" only.
TEST(CLIPoll, OncePrintsTheEventsOfItsTick) {
    test::TempDir dir;
    auto catalog = std::make_shared<ScriptedCatalog>();
    catalog->script([](ScriptedCatalog::Answers& a) {
        a.resolved["streamer"] = channel("streamer");
        a.discover["streamer"] = std::vector<LiveSnapshot>{live("streamer", "liveVideo01", kT0 - 600)};
    });
    auto once = CLI::run({"once", "--channels", "@streamer"}, catalog, StateDirectory{dir.path()}, kT0);
    auto menu = CLI::run({"menu", "--channels=@streamer"}, catalog, StateDirectory{dir.path()}, kT0);
    ASSERT_EQ(once.exitCode, 0);
    ASSERT_EQ(once.standardOutput.size(), 2u);
    EXPECT_EQ(once.standardOutput[1], "EVENT wentLive @streamer https://www.youtube.com/watch?v=liveVideo01");
    EXPECT_EQ(menu.standardOutput, std::vector<std::string>{once.standardOutput[0]});
    EXPECT_NE(menu.standardOutput[0].find("- @streamer | live | Stream liveVideo01 | "
                                          "https://www.youtube.com/watch?v=liveVideo01"),
              std::string::npos)
        << menu.standardOutput[0];
    EXPECT_TRUE(fs::is_empty(dir.path())) << "the poll writes nothing";
}

TEST(CLIPoll, HistoryOfTheLastDayIsItsOwnSection) {
    test::TempDir dir;
    const StateDirectory directory{dir.path()};
    WatchHistory history;
    history.record(WatchHistory::Entry("histVideo01", "@watched", std::nullopt, std::string("Watched Channel"),
                                       std::string("A video I watched"), std::nullopt, kT0 - 3600,
                                       WatchHistory::Kind::upload, kT0 - 7200),
                   kT0);
    history.record(WatchHistory::Entry("oldVideo001", "@watched", std::nullopt, std::string("Watched Channel"),
                                       std::string("Two days ago"), std::nullopt, kT0 - 2 * 86400,
                                       WatchHistory::Kind::upload, std::nullopt),
                   kT0 - 2 * 86400);
    ASSERT_TRUE(HistoryStore(directory).save(history));
    const std::string before = test::readFile(directory.fileURL(HistoryStore::filename));
    auto output = CLI::run({"menu"}, std::make_shared<ScriptedCatalog>(), directory, kT0);
    // The day-old entry is in the section, the two-day-old one is not.
    const std::string watched =
        "- @watched | ended | A video I watched | " + *YouTubeURL::watchURL("histVideo01") + " | ended";
    std::string expected = emptyMenuText;
    expected.insert(expected.find("[Live]"), "[Last 24h]\n" + watched + "\n");
    EXPECT_EQ(output, (CLI::Output{{expected}, {}, 0}));
    EXPECT_EQ(test::readFile(directory.fileURL(HistoryStore::filename)), before);
}

}  // namespace
}  // namespace telvane
