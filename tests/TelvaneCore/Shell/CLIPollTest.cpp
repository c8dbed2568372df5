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

// A poll that reached nothing prints the menu it made, as a quiet poll
// would, but says on standard error what it could not read and exits 1.
TEST(CLIPoll, APollThatReadNothingSaysSoAndFails) {
    test::TempDir dir;
    const StateDirectory directory{dir.path()};
    const TelvaneError refused = TelvaneError::network("URL loading failed (cannotConnectToHost): Connection refused");
    auto quiet = std::make_shared<ScriptedCatalog>();
    auto unreachable = std::make_shared<ScriptedCatalog>();
    unreachable->script([&](ScriptedCatalog::Answers& a) {
        a.discover["streamer"] = std::unexpected(refused);
        a.discover["other"] = std::unexpected(refused);
    });
    const std::vector<std::string> arguments = {"--channels", "@streamer,@other"};
    const auto with = [&](std::string command) {
        std::vector<std::string> all{std::move(command)};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return all;
    };
    const std::vector<std::string> why = {"telvane: 2 of 2 channels could not be read:", "  2 × " + describe(refused)};
    for (const std::string command : {"menu", "once", "app"}) {
        const auto read = CLI::run(with(command), quiet, directory, kT0);
        const auto failed = CLI::run(with(command), unreachable, directory, kT0);
        EXPECT_EQ(failed.standardOutput, read.standardOutput) << command;
        EXPECT_EQ(failed.standardError, why) << command;
        EXPECT_EQ(failed.exitCode, 1) << command;
        EXPECT_EQ(read.exitCode, 0) << command;
    }

    // One channel read is a poll that worked: exit 0, the other one named.
    unreachable->script([](ScriptedCatalog::Answers& a) { a.discover.erase("other"); });
    const auto half = CLI::run(with("once"), unreachable, directory, kT0);
    EXPECT_EQ(half.standardError,
              (std::vector<std::string>{"telvane: 1 of 2 channels could not be read:", "  1 × " + describe(refused)}));
    EXPECT_EQ(half.exitCode, 0);
    EXPECT_TRUE(fs::is_empty(dir.path()));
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
