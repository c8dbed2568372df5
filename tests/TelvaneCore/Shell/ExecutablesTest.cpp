// Both programs run as processes, the way a user starts them.
#include <gtest/gtest.h>

#include "TelvaneCore/Shell/EmptyMenu.h"
#include "TelvaneCore/Support/ProcessRunner.h"
#include "tests/TestSupport.h"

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

class Executables : public ::testing::Test {
protected:
    ProcessRunner::Outcome run(const fs::path& program, std::vector<std::string> arguments,
                               std::map<std::string, std::string> extra = {}) {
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
        };
        for (auto& [k, v] : extra) environment[k] = v;
        request.environment = std::move(environment);
        auto outcome = ProcessRunner::run(request);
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
    EXPECT_EQ(std::count(help.out.begin(), help.out.end(), '\n'), 14);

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
}

TEST_F(Executables, PreviewFlagsSayTheCaptureIsNotAvailable) {
    auto outcome = run(TELVANE_APP_PATH, {"--preview-icons", "--once"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "--preview-icons: preview capture is not available in this build\n");
}

}  // namespace
}  // namespace telvane
