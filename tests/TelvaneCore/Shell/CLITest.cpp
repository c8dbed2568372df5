#include "TelvaneCore/Shell/CLI.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>

#include "tests/TestSupport.h"

namespace telvane {
namespace {

std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        auto end = text.find('\n', start);
        out.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

// Every command, option and variable is explained, each explanation starting
// at column 21; the heading and the usage lines are as they always were.
TEST(CLI, HelpTextExplainsEveryCommandAndOption) {
    auto help = lines(CLI::helpText);
    ASSERT_GE(help.size(), 9u);
    EXPECT_EQ(help[0], "telvane — follow YouTube channels and notice when they go live");
    EXPECT_EQ(std::vector<std::string>(help.begin() + 2, help.begin() + 8),
              (std::vector<std::string>{"usage:", "  telvane menu [--channels @a,@b] [--store <path>]",
                                        "  telvane once [--channels @a,@b] [--store <path>]", "  telvane log",
                                        "  telvane help", ""}));
    EXPECT_FALSE(CLI::helpText.ends_with('\n'));
    std::set<std::string> explained;
    for (std::size_t i = 8; i < help.size(); ++i) {
        const std::string& line = help[i];
        if (line.empty() || !line.starts_with("  ")) continue;
        // A name too long for the first column stands alone, explained on the next line.
        if (line.find(' ', 2) == std::string::npos) {
            explained.insert(line.substr(2));
            continue;
        }
        ASSERT_GT(line.size(), 20u) << line;
        EXPECT_EQ(line[19], ' ') << line;
        EXPECT_NE(line[20], ' ') << line;
        const std::string first = line.substr(2, 18);
        if (first != std::string(18, ' ')) explained.insert(first.substr(0, first.find("  ")));
    }
    for (const char* name : {"menu", "once", "app", "log", "help", "--channels @a,@b", "--store <path>",
                             "YOUTUBE_API_KEY", "TELVANE_SITE_ORIGIN", "TELVANE_POLL_DEADLINE", "0", "1", "2"})
        EXPECT_TRUE(explained.contains(name)) << name;
    for (const char* alias : {"watch", "logs", "-h", "--help"})
        EXPECT_NE(CLI::helpText.find(alias), std::string_view::npos) << alias;
}

TEST(CLI, CommandsThatPollNothing) {
    test::TempDir dir;
    const StateDirectory directory{dir.path()};
    struct Case {
        std::vector<std::string> arguments;
        CLI::Output expected;
    };
    const std::string help(CLI::helpText);
    const std::vector<Case> cases = {
        {{"help"}, {{help}, {}, 0}},
        {{"-h"}, {{help}, {}, 0}},
        {{"--help"}, {{help}, {}, 0}},
        {{"nonsense"}, {{help}, {"unknown command: nonsense"}, 2}},
        {{"Menu"}, {{help}, {"unknown command: Menu"}, 2}},
        {{"menu", "--channels="}, {{}, {"telvane: invalid channel: "}, 1}},
        {{"once", "--channels", ",,"}, {{}, {"telvane: invalid channel: ,,"}, 1}},
        {{"menu", "--store", (dir / "missing.json").string()},
         {{}, {"telvane: " + (dir / "missing.json").string() + ": no such file"}, 1}},
        {{"--channels=!!"}, {{}, {"telvane: invalid channel: !!"}, 1}},
        // A folder is not a channels file: say which file is meant.
        {{"menu", "--store", dir.path().string()},
         {{},
          {"telvane: " + dir.path().string() + " is a folder; --store takes a channels file, such as " +
           (dir / "channels.json").string()},
          1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CLI::run(c.arguments, nullptr, directory, Date(0)), c.expected) << c.arguments.front();
    }
}

// A file the user names is read as it is: a damaged one is an error and is
// not set aside (it is not ours to move).
TEST(CLI, AStoreFileIsReadWithoutSettingACopyAside) {
    test::TempDir dir;
    test::writeFile(dir / "mine.json", "{not json");
    auto output =
        CLI::run({"menu", "--store", (dir / "mine.json").string()}, nullptr, StateDirectory{dir.path()}, Date(0));
    EXPECT_EQ(output.exitCode, 1);
    ASSERT_EQ(output.standardError.size(), 1u);
    EXPECT_EQ(output.standardError[0], "telvane: mine.json is not readable as a channel roster");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1u);
    EXPECT_EQ(test::readFile(dir / "mine.json"), "{not json");
}

TEST(CLI, OptionValues) {
    using Args = std::vector<std::string>;
    struct Case {
        Args arguments;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{"--channels", "@a,@b"}, "@a,@b"},
        {{"--channels=@a"}, "@a"},
        {{"--channels="}, ""},
        {{"--channels"}, std::nullopt},                 // last argument, no value: absent
        {{"--channels=@x", "--channels", "@y"}, "@y"},  // the separate form wins
        {{"--channels", "--store"}, "--store"},         // whatever follows is the value
        {{"--channelsx=@a"}, std::nullopt},
        {{"--channels=@x", "--channels"}, "@x"},  // exact match is last: the "=" form
        {{}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(CLI::optionValue(c.arguments, "--channels"), c.expected);
}

TEST(CLI, EventLines) {
    auto status = [](std::string handle, std::optional<std::string> url) {
        FollowedChannel channel;
        channel.handle = std::move(handle);
        return ChannelStatus(channel, LiveSnapshot{}, StreamPhase::live, 0, std::move(url));
    };
    const std::string url = "https://www.youtube.com/watch?v=abcdefghijk";
    struct Case {
        WatchEvent event;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {WatchEvent::wentLive(status("chan", url)), "EVENT wentLive @chan " + url},
        {WatchEvent::becameUpcoming(status("@chan", url)), "EVENT upcoming @chan " + url},
        {WatchEvent::startingSoon(status("chan", url)), "EVENT startingSoon @chan " + url},
        {WatchEvent::ended(status("chan", std::nullopt)), "EVENT ended @chan -"},
        {WatchEvent::newDailyUpload(status("chan", url)), "EVENT newDailyUpload @chan " + url},
    };
    for (const auto& c : cases) EXPECT_EQ(CLI::eventLine(c.event), c.expected);
}

// The log reader is run as a child; stand-in scripts play journalctl.
class CLILog : public ::testing::Test {
protected:
    fs::path script(const std::string& body) {
        fs::path p = dir_ / ("reader-" + std::to_string(++count_));
        test::writeFile(p, "#!/bin/sh\n" + body);
        ::chmod(p.c_str(), 0755);
        return p;
    }
    test::TempDir dir_;
    int count_ = 0;
};

TEST_F(CLILog, ShapesTheReadersOutput) {
    struct Case {
        std::string body;
        CLI::Output expected;
    };
    const std::string nothing = "(nothing from app.telvane.Telvane in the last hour)";
    const std::vector<Case> cases = {
        {"printf 'one\\ntwo\\n'", {{"one", "two", ""}, {}, 0}},
        {"printf ''", {{nothing}, {}, 0}},
        {"echo '-- No entries --'", {{nothing}, {}, 0}},
        {"printf 'bad \\377 byte'", {{"bad \xEF\xBF\xBD byte"}, {}, 0}},
        {"echo oops >&2; echo '' >&2; exit 3", {{}, {"telvane: journalctl ended with status 3", "oops"}, 3}},
        {"echo partial; echo oops >&2; exit 1", {{"partial", ""}, {"oops"}, 1}},
        {"echo '-- No entries --'; echo 'No journal files were found.' >&2",
         {{}, {"telvane: no system journal is reachable here, so there is no log to show"}, 1}},
        // Only HOME and the locale reach the reader.
        {"env | grep -v '^PWD=' | grep -v '^SHLVL=' | grep -v '^_=' | sort",
         {{"HOME=" + std::string(std::getenv("HOME") ? std::getenv("HOME") : ""), "LC_ALL=C.UTF-8", ""}, {}, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(CLI::log({script(c.body).string(), "--since=-1h"}), c.expected) << c.body;
}

// A reader that fills standard error before it writes anything else must not hang the command.
TEST_F(CLILog, AReaderThatFillsBothPipesDoesNotHang) {
    auto output = CLI::log({script("head -c 300000 /dev/zero | tr '\\0' 'e' >&2; echo done").string()});
    EXPECT_EQ(output.standardOutput, (std::vector<std::string>{"done", ""}));
    ASSERT_EQ(output.standardError.size(), 1u);
    EXPECT_EQ(output.standardError[0].size(), 300000u);
}

TEST_F(CLILog, AReaderThatCannotStart) {
    auto output = CLI::log({(dir_ / "absent").string()});
    EXPECT_EQ(output.exitCode, 1);
    EXPECT_EQ(output.standardError,
              (std::vector<std::string>{"telvane: could not run journalctl: " + (dir_ / "absent").string() +
                                        ": No such file or directory"}));
}

}  // namespace
}  // namespace telvane
