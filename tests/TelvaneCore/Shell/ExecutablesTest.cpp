// Both programs run as processes, the way a user starts them.
#include <gtest/gtest.h>

#include "TelvaneCore/Model/StreamChoice.h"
#include "TelvaneCore/Shell/CLI.h"
#include "TelvaneCore/Shell/EmptyMenu.h"
#include "TelvaneCore/Support/ProcessRunner.h"
#include "TelvaneCore/Support/StopLink.h"
#include "tests/FloodedLiveTab.h"
#include "tests/TelvaneCore/Catalog/CatalogSiteStub.h"
#include "tests/TelvaneCore/Catalog/ScheduledStreamSite.h"
#include "tests/TestSupport.h"
#include "tests/UnreadableSite.h"

namespace telvane {
namespace {

const std::string executablesEmptyMenu = std::string(testing::emptyMenu) + "\n";

// Every file below a folder with its bytes, to tell that a run changed nothing.
std::map<std::string, std::string> contents(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        out[fs::relative(entry.path(), root).string()] = entry.is_regular_file() ? test::readFile(entry.path()) : "/";
    return out;
}

// The permissions of every file in a folder.
std::map<std::string, fs::perms> modes(const fs::path& folder) {
    std::map<std::string, fs::perms> out;
    for (const auto& entry : fs::directory_iterator(folder))
        out[entry.path().filename().string()] = entry.symlink_status().permissions();
    return out;
}

class Executables : public ::testing::Test {
protected:
    ProcessRunner::Outcome run(const fs::path& program, std::vector<std::string> arguments,
                               std::map<std::string, std::string> extra = {}, std::stop_token stop = {}) {
        ProcessRunner::Request request;
        request.program = program;
        request.arguments = std::move(arguments);
        std::map<std::string, std::string> environment{
            {"HOME", home_.path().string()},
            {"XDG_DATA_HOME", (home_ / "data").string()},
            {"XDG_CONFIG_HOME", (home_ / "config").string()},
            {"XDG_CACHE_HOME", (home_ / "cache").string()},
            {"PATH", "/usr/bin:/bin"},
            // Nothing may reach for a keyring or the network on an empty folder.
            {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (home_ / "no-bus").string()},
            {"http_proxy", "http://127.0.0.1:9"},
            {"https_proxy", "http://127.0.0.1:9"},
            {"no_proxy", "127.0.0.1,localhost"},
        };
        for (auto& [k, v] : extra) environment[k] = v;
        request.environment = std::move(environment);
        auto outcome = ProcessRunner::run(request, std::move(stop));
        if (!outcome) ADD_FAILURE() << outcome.error().description;
        return outcome ? *outcome : ProcessRunner::Outcome{};
    }
    test::TempDir home_;
};

TEST_F(Executables, AnEmptyStateFolderPrintsTheEmptyMenuAndChangesNothing) {
    fs::create_directories(home_ / "data" / "Telvane");
    const auto before = contents(home_.path());
    struct Case {
        fs::path program;
        std::vector<std::string> arguments;
        std::map<std::string, std::string> environment;
    };
    const std::vector<Case> cases = {
        {TELVANE_APP_PATH, {"--once"}, {}},
        {TELVANE_APP_PATH, {}, {{"TELVANE_HEADLESS", "1"}}},
        {TELVANE_CLI_PATH, {"menu"}, {}},
        {TELVANE_CLI_PATH, {}, {}},
    };
    for (const auto& c : cases) {
        auto outcome = run(c.program, c.arguments, c.environment);
        EXPECT_EQ(outcome.out, executablesEmptyMenu) << c.program;
        EXPECT_EQ(outcome.err, "") << c.program;
        EXPECT_EQ(outcome.status, 0) << c.program;
        EXPECT_EQ(contents(home_.path()), before) << c.program;
    }
}

TEST_F(Executables, TheCommandsExitStatuses) {
    auto help = run(TELVANE_CLI_PATH, {"help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, std::string(CLI::helpText) + "\n");

    auto nonsense = run(TELVANE_CLI_PATH, {"nonsense"});
    EXPECT_EQ(nonsense.status, 2);
    EXPECT_EQ(nonsense.out, help.out);
    EXPECT_EQ(nonsense.err, "unknown command: nonsense\n");

    auto badChannels = run(TELVANE_CLI_PATH, {"menu", "--channels="});
    EXPECT_EQ(badChannels.status, 1);
    EXPECT_EQ(badChannels.out, "");
    EXPECT_EQ(badChannels.err, "telvane: invalid channel: \n");

    auto missingStore = run(TELVANE_CLI_PATH, {"menu", "--store", (home_ / "nope.json").string()});
    EXPECT_EQ(missingStore.status, 1);
    EXPECT_EQ(missingStore.err, "telvane: " + (home_ / "nope.json").string() + ": no such file\n");

    auto folderStore = run(TELVANE_CLI_PATH, {"menu", "--store", home_.path().string()});
    EXPECT_EQ(folderStore.status, 1);
    const std::string folder = home_.path().string();
    EXPECT_EQ(folderStore.err, "telvane: " + folder + " is a folder; --store takes a channels file, such as " + folder +
                                   "/channels.json\n");
}

// The state folder with a followed live channel, and the programs' runs over it.
class ExecutablesOnASite : public Executables {
protected:
    fs::path state() const { return home_ / "data" / "Telvane"; }
    void copyState(const std::string& fixture) {
        fs::create_directories(state());
        for (const auto& entry : fs::directory_iterator(test::fixture(fixture)))
            fs::copy_file(entry.path(), state() / entry.path().filename());
    }
    struct Program {
        fs::path path;
        std::vector<std::string> arguments;
        std::map<std::string, std::string> environment;
        std::string name;  // as its standard error names it
    };
    static std::vector<Program> polls() {
        return {
            {TELVANE_APP_PATH, {"--once"}, {}, "Telvane"},
            {TELVANE_APP_PATH, {}, {{"TELVANE_HEADLESS", "1"}}, "Telvane"},
            {TELVANE_CLI_PATH, {"once"}, {}, "telvane"},
            {TELVANE_CLI_PATH, {"menu"}, {}, "telvane"},
            {TELVANE_CLI_PATH, {}, {}, "telvane"},
        };
    }
    ProcessRunner::Outcome poll(const Program& program, const std::string& origin,
                                std::map<std::string, std::string> extra = {}, std::stop_token stop = {}) {
        auto environment = program.environment;
        environment["TELVANE_SITE_ORIGIN"] = origin;
        for (auto& [k, v] : extra) environment[k] = v;
        return run(program.path, program.arguments, environment, std::move(stop));
    }
};

// Both programs take the stand-in site the variable names, and read its live channel.
TEST_F(ExecutablesOnASite, ReportTheStandInSitesLiveChannel) {
    test::CatalogSite site;
    site.answer("/youtubei/v1/navigation/resolve_url",
                {200, R"({"endpoint":{"watchEndpoint":{"videoId":"jfKfPfyJRdk"}}})"});
    site.answer("/youtubei/v1/player",
                {200, test::mockBody("player/np_player_live_WEB-full_jfKfPfyJRdk_2024-04.mock.json")});
    copyState("state/tray");
    for (const auto& program : polls()) {
        auto outcome = poll(program, site.site.origin());
        EXPECT_EQ(outcome.status, 0) << program.name << "\n" << outcome.err;
        EXPECT_NE(outcome.out.find("overall: live\n"), std::string::npos) << program.name << "\n" << outcome.out;
        EXPECT_NE(outcome.out.find("- @LofiGirl | live | "), std::string::npos) << program.name << "\n" << outcome.out;
        EXPECT_EQ(outcome.err.find("could not be read"), std::string::npos) << outcome.err;
    }
    EXPECT_GE(site.count("/youtubei/v1/player"), polls().size());
}

// A followed channel running six streams at once, its /streams page the
// real one: the poll reports all six on its row and says the channel went live.
TEST_F(ExecutablesOnASite, ReportEveryLiveStreamOfTheChannelsStreamsPage) {
    test::CatalogSite site;
    site.answer(
        "/@Firstpost/streams",
        {200, test::readFile(test::fixture("html/ylc_channel-page_streams_live-and-scheduled_Firstpost_2025-10.html")),
         "text/html"});
    fs::create_directories(state());
    test::writeFile(state() / "channels.json",
                    R"([{"handle":"Firstpost","channelId":"UCz8QaiQxApLq8sLNcszYyJw","title":"Firstpost","weight":3,)"
                    R"("groupId":"live","hidden":false,"compact":false,"sortIndex":1}])");
    auto outcome = poll({TELVANE_CLI_PATH, {"once"}, {}, "telvane"}, site.site.origin());
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("overall: live\n"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("- @Firstpost | live | "), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find(" x6\n"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("EVENT wentLive @Firstpost "), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.err.find("could not be read"), std::string::npos) << outcome.err;
    EXPECT_EQ(site.count("/@Firstpost/streams"), 1u);
}

// A channel page whose selected tab holds its grid in a container the
// readers do not know tells nothing, as such a streams tab does: with the
// probe unable to tell either, the channel is not read, rather than offline.
TEST_F(ExecutablesOnASite, AChannelPageOfAnUnknownLayoutIsNotReadAsOffline) {
    // The channel's real streams tab, its past streams in an unknown container.
    auto data = nlohmann::json::parse(test::mockBody("browse/np_browse_streams-tab_JeffGeerling_2026-05.mock.json"));
    for (auto& tab : data["contents"]["twoColumnBrowseResultsRenderer"]["tabs"]) {
        if (!tab.contains("tabRenderer") || !tab["tabRenderer"].value("selected", false)) continue;
        auto& content = tab["tabRenderer"]["content"];
        content["tabGridViewModel"] = std::move(content["richGridRenderer"]);
        content.erase("richGridRenderer");
    }
    const std::string page =
        "<!DOCTYPE html><html><body><script>var ytInitialData = " + data.dump() + ";</script></body></html>";
    test::CatalogSite site;
    for (const char* at : {"/@JeffGeerling/live", "/@JeffGeerling/streams", "/channel/UCR-DXc1voovS8nhAvccRZhg/live",
                           "/channel/UCR-DXc1voovS8nhAvccRZhg/streams"})
        site.answer(at, {200, page, "text/html"});
    // The live page's address leads nowhere the probe can follow.
    site.answer("/youtubei/v1/navigation/resolve_url", {200, "{}"});
    fs::create_directories(state());
    test::writeFile(
        state() / "channels.json",
        R"([{"handle":"JeffGeerling","channelId":"UCR-DXc1voovS8nhAvccRZhg","title":"Jeff Geerling","weight":3,)"
        R"("groupId":"live","hidden":false,"compact":false,"sortIndex":1}])");
    auto outcome = poll({TELVANE_CLI_PATH, {"once"}, {}, "telvane"}, site.site.origin());
    EXPECT_EQ(outcome.status, 1) << outcome.out << outcome.err;
    EXPECT_NE(outcome.err.find("telvane: 1 of 1 channel could not be read:\n  1 × no usable answer from the site\n"),
              std::string::npos)
        << outcome.err;
    EXPECT_GE(site.count("/@JeffGeerling/streams"), 1u);
}

// A scheduled stream the program meets only as an "Upcoming" badge, whose
// start only the player could tell, while the player cannot answer: it stays
// upcoming with its start unknown, not "offline", wherever it was met.
TEST_F(ExecutablesOnASite, AScheduledStreamThePlayerCannotConfirmStaysUpcoming) {
    const struct {
        const char* name;
        test::ScheduleSources sources;
    } meetings[] = {
        {"on its streams page", {true, false}},
        {"on its streams tab", {false, true}},
    };
    for (const auto& failure : test::playerFailures()) {
        for (const auto& met : meetings) {
            const std::string name = std::string(met.name) + ", " + failure.name;
            test::CatalogSite site;
            test::serveUnconfirmedSchedule(site, failure, met.sources);
            fs::remove_all(state());
            fs::create_directories(state());
            test::writeFile(state() / "channels.json", test::ScheduledStream::channelsJSON());
            auto outcome = poll({TELVANE_CLI_PATH, {"once"}, {}, "telvane"}, site.site.origin());
            EXPECT_EQ(outcome.status, 0) << name << "\n" << outcome.err;
            EXPECT_NE(
                outcome.out.find(std::string("- @JeffGeerling | upcoming | ") + test::ScheduledStream::title + " | "),
                std::string::npos)
                << name << "\n"
                << outcome.out;
            EXPECT_NE(outcome.out.find(std::string("watch?v=") + test::ScheduledStream::videoId), std::string::npos)
                << name << "\n"
                << outcome.out;
            EXPECT_EQ(outcome.err.find("could not be read"), std::string::npos) << name << "\n" << outcome.err;
            EXPECT_GE(site.count("/youtubei/v1/player"), 1u) << name;
        }
    }
}

// A live channel whose live tab lists hundreds of live streams, each item of
// the real live shape: the poll holds no more of them than a channel may,
// and its log says once what it left unread.
TEST_F(ExecutablesOnASite, AFloodedLiveTabAddsNoMoreThanAChannelHolds) {
    test::CatalogSite site;
    site.answer("/youtubei/v1/navigation/resolve_url",
                {200, R"({"endpoint":{"watchEndpoint":{"videoId":"jfKfPfyJRdk"}}})"});
    site.answer("/youtubei/v1/player",
                {200, test::mockBody("player/np_player_live_WEB-full_jfKfPfyJRdk_2024-04.mock.json")});
    site.answer("/youtubei/v1/browse", {200, test::floodedLiveTab(400)});
    copyState("state/tray");
    auto outcome =
        poll({TELVANE_CLI_PATH, {"once"}, {}, "telvane"}, site.site.origin(), {{"TELVANE_LOG_TO_STDERR", "1"}});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("- @LofiGirl | live | "), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find(" x" + std::to_string(maxChannelStreams) + "\n"), std::string::npos) << outcome.out;
    EXPECT_EQ(site.count("/youtubei/v1/browse"), 1u);
    std::size_t notes = 0;
    for (auto at = outcome.err.find("left unread"); at != std::string::npos;
         at = outcome.err.find("left unread", at + 1))
        ++notes;
    EXPECT_EQ(notes, 1u) << outcome.err;
}

// A site that cannot be reached is no quiet poll: the menu as it came out,
// then why on standard error, and exit 1.
TEST_F(ExecutablesOnASite, AnUnreachableSiteFailsAndSaysWhy) {
    std::string origin;
    {
        test::LoopbackSite closed;  // its port refuses connections once it stops
        closed.start();
        origin = closed.origin();
    }
    copyState("state/tray");
    for (const auto& program : polls()) {
        auto outcome = poll(program, origin);
        EXPECT_EQ(outcome.status, 1) << program.name;
        EXPECT_NE(outcome.out.find("headline: Quiet — no lives\n"), std::string::npos) << outcome.out;
        const std::string why = ": 1 of 1 channel could not be read:\n  1 × URL loading failed (cannotConnectToHost)";
        EXPECT_NE(outcome.err.find(program.name + why), std::string::npos) << program.name << "\n" << outcome.err;
    }
}

// A site whose every answer is something other than the site's own (a
// network's sign-in page, compressed bytes, JSON too deep to open) told the
// poll nothing: no channel was read, standard error says what came instead,
// and the poll exits 1, as it does when the site cannot be reached. So too
// for a channel that has yet to be looked up.
TEST_F(ExecutablesOnASite, AnswersThatCannotBeReadAreNoQuietPoll) {
    copyState("state/tray");
    std::vector<Program> programs = polls();
    programs.push_back({TELVANE_CLI_PATH, {"once", "--channels", "@hotelguest"}, {}, "telvane"});
    for (const auto& answer : test::unreadableAnswers()) {
        test::UnreadableSite site(answer);
        for (const auto& program : programs) {
            auto outcome = poll(program, site.site.origin());
            EXPECT_EQ(outcome.status, 1) << answer.name << ": " << program.name << "\n" << outcome.err;
            EXPECT_NE(outcome.out.find("headline: Quiet — no lives\n"), std::string::npos) << outcome.out;
            const std::string why = program.name + ": 1 of 1 channel could not be read:\n  1 × " + answer.reason + "\n";
            EXPECT_NE(outcome.err.find(why), std::string::npos) << answer.name << ": " << program.name << "\n"
                                                                << outcome.err;
        }
        EXPECT_GT(site.site.requestCount(), 0u) << answer.name;
    }
}

// A site that takes every connection and never answers: the poll ends at its
// deadline with every transfer cancelled, says so and exits 1, rather than
// going on asking until the site lets go.
TEST_F(ExecutablesOnASite, ASiteThatNeverAnswersEndsThePollAtItsDeadline) {
    test::RawLoopbackServer silent([](test::RawLoopbackServer& server, int) {
        while (server.pause(std::chrono::minutes(1))) {
        }
    });
    copyState("state/tray");
    for (const auto& program : polls()) {
        const int before = silent.accepted();
        // Not a measure of time: only ends a run that would otherwise never end.
        const StopLink hung({}, std::chrono::seconds(45));
        auto outcome = poll(program, silent.origin(), {{"TELVANE_POLL_DEADLINE", "1"}}, hung.token());
        EXPECT_FALSE(outcome.cancelled) << program.name << " was still running long after its deadline";
        EXPECT_EQ(outcome.status, 1) << program.name;
        EXPECT_NE(outcome.out.find("headline: Quiet — no lives\n"), std::string::npos) << outcome.out;
        const std::string why = program.name +
                                ": the poll ended at its deadline of 1 s; the requests still open "
                                "were cancelled\n" +
                                program.name +
                                ": 1 of 1 channel could not be read:\n  1 × no answer before the "
                                "poll's deadline\n";
        EXPECT_NE(outcome.err.find(why), std::string::npos) << program.name << "\n" << outcome.err;
        EXPECT_GT(silent.accepted(), before) << program.name;
    }
}

// Over damaged state files, runs that only read change nothing in the state
// folder, however often they run: no copies set aside, no caches, no quota,
// not even the key file's permissions.
TEST_F(ExecutablesOnASite, RunsThatOnlyReadLeaveTheStateFolderAsItWas) {
    test::CatalogSite site;
    struct Setup {
        std::string name;
        std::function<void()> make;
    };
    const std::vector<Setup> setups = {
        {"every file damaged", [&] { copyState("state/damaged"); }},
        {"a roster, damaged settings and groups, a key file",
         [&] {
             copyState("state/tray");
             test::writeFile(state() / "settings.json", "{\"toastCorner\": \"bott");
             test::writeFile(state() / "groups.json", "  \n");
             test::writeFile(state() / "youtube-api-key", "AIzaSyA-0123456789abcdefghijklmnopqrstu\n");
             fs::permissions(state() / "youtube-api-key", fs::perms::owner_read | fs::perms::owner_write |
                                                              fs::perms::group_read | fs::perms::others_read);
         }},
    };
    for (const auto& setup : setups) {
        fs::remove_all(state());
        setup.make();
        const auto before = contents(home_.path());
        const auto permissions = modes(state());
        for (int round = 0; round < 3; ++round) {
            for (const auto& program : polls()) {
                poll(program, site.site.origin());
                EXPECT_EQ(contents(home_.path()), before) << setup.name << ": " << program.name;
                EXPECT_EQ(modes(state()), permissions) << setup.name << ": " << program.name;
            }
        }
    }
}

}  // namespace
}  // namespace telvane
