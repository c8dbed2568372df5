/*
 * Tests the checks that decide whether the web engine can start and why not. beforeStart judges a
 * run from its root status, the sandbox variable, the engine's flags variable and the arguments.
 * childArguments and isChild build and recognise the arguments of a child process that tries the
 * engine. softwareFlags derives the flags variable to set when rendering without a GPU. afterChild
 * and reason read the child's exit code, timeout flag and output. failure maps each Problem to a
 * PlaybackFailure, and logLine words the log message. Each test is table-driven.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TelvaneCore/Player/WebEngineCheck.h"

using namespace telvane;
using telvane::WebEngineCheck::Problem;

TEST(WebEngineCheck, RootWithTheSandboxOnIsKnownBeforeTheEngineStarts) {
    struct Case {
        WebEngineCheck::Run run;
        std::optional<Problem> problem;
    };
    // Root is a problem unless the sandbox is off: the disable variable set to any value, even
    // empty, an exact "--no-sandbox" token in the flags variable, or "--no-sandbox" after
    // "--webEngineArgs". A token that only begins with it, such as "--no-sandboxing", does not
    // count.
    const std::vector<Case> cases{
        {{.root = false}, std::nullopt},
        {{.root = true}, Problem::runsAsRoot},
        // Set at all, the variable turns the sandbox off for the engine.
        {{.root = true, .disableSandbox = "1"}, std::nullopt},
        {{.root = true, .disableSandbox = ""}, std::nullopt},
        {{.root = true, .chromiumFlags = "--disable-gpu --no-sandbox"}, std::nullopt},
        {{.root = true, .chromiumFlags = "--no-sandboxing"}, Problem::runsAsRoot},
        {{.root = true, .chromiumFlags = "--disable-gpu"}, Problem::runsAsRoot},
        {{.root = true, .arguments = {"Telvane", "--webEngineArgs", "--no-sandbox"}}, std::nullopt},
        // Before "--webEngineArgs" the engine reads no flag of its own.
        {{.root = true, .arguments = {"Telvane", "--no-sandbox"}}, Problem::runsAsRoot},
    };
    for (const auto& c : cases) {
        // value_or("-") marks an unset variable in the failure message; the arguments are not
        // printed.
        EXPECT_EQ(WebEngineCheck::beforeStart(c.run), c.problem)
            << c.run.root << " " << c.run.disableSandbox.value_or("-") << " " << c.run.chromiumFlags.value_or("-");
    }
}

// The child starts the engine with this run's own flags for it, and nothing else of its arguments.
TEST(WebEngineCheck, TheChildIsGivenTheEnginesArgumentsOfThisRun) {
    using Arguments = std::vector<std::string>;
    // The child always gets "--check-web-engine". It gets "--webEngineArgs" and what follows only
    // when something follows it, so program flags such as "-platform xcb" and a trailing bare
    // "--webEngineArgs" are dropped.
    const std::vector<std::pair<Arguments, Arguments>> cases{
        {{"telvane"}, {"--check-web-engine"}},
        {{"telvane", "--no-sandbox", "-platform", "xcb"}, {"--check-web-engine"}},
        {{"telvane", "--webEngineArgs", "--no-sandbox", "--disable-gpu"},
         {"--check-web-engine", "--webEngineArgs", "--no-sandbox", "--disable-gpu"}},
        {{"telvane", "-platform", "xcb", "--webEngineArgs"}, {"--check-web-engine"}},
    };
    for (const auto& [program, child] : cases) {
        EXPECT_EQ(WebEngineCheck::childArguments(program), child) << program.size();
        // The program reads its own child back as the child, whatever flags follow.
        Arguments run{"telvane"};
        // run is the program name followed by the child's arguments, as the child receives them.
        run.insert(run.end(), child.begin(), child.end());
        EXPECT_TRUE(WebEngineCheck::isChild(run)) << program.size();
        // The parent's own arguments never hold the marker, so none of them reads as a child.
        EXPECT_FALSE(WebEngineCheck::isChild(program)) << program.size();
    }
    // In these cases the marker is recognised only as the first argument after the program name:
    // not in the program-name position and not among the engine's flags.
    EXPECT_FALSE(WebEngineCheck::isChild({"--check-web-engine"}));
    EXPECT_FALSE(WebEngineCheck::isChild({"telvane", "--webEngineArgs", "--check-web-engine"}));
}

// Without a GPU the program sets the engine's flags variable, and a set
// variable makes the engine drop the flags given after "--webEngineArgs":
// the program's own come along into it; a variable of the user's stays as
// the engine reads it.
TEST(WebEngineCheck, SoftwareRenderingKeepsTheEnginesOwnArguments) {
    using Arguments = std::vector<std::string>;
    struct Case {
        std::optional<std::string> variable;
        Arguments program;
        std::optional<std::string> flags;
    };
    // With the variable unset, the flags are "--disable-gpu" plus the arguments after
    // "--webEngineArgs", quoting one that holds a space. A set variable, even an empty one, keeps
    // its own content, ignores the program's arguments and gets "--disable-gpu" appended without a
    // leading space. Nothing is returned when it already holds that exact token;
    // "--disable-gpu-rasterization" is a different token.
    const std::vector<Case> cases{
        {std::nullopt, {"telvane"}, "--disable-gpu"},
        {std::nullopt, {"telvane", "--no-sandbox"}, "--disable-gpu"},
        {std::nullopt,
         {"telvane", "-platform", "xcb", "--webEngineArgs", "--no-sandbox", "--lang=en US"},
         "--disable-gpu --no-sandbox \"--lang=en US\""},
        {"", {"telvane", "--webEngineArgs", "--no-sandbox"}, "--disable-gpu"},
        {"--mute-audio", {"telvane", "--webEngineArgs", "--no-sandbox"}, "--mute-audio --disable-gpu"},
        {"--mute-audio --disable-gpu", {"telvane"}, std::nullopt},
        {"--disable-gpu-rasterization", {"telvane"}, "--disable-gpu-rasterization --disable-gpu"},
    };
    for (const auto& c : cases) {
        // An unset variable prints as "(unset)" in the failure message.
        EXPECT_EQ(WebEngineCheck::softwareFlags(c.variable, c.program), c.flags) << c.variable.value_or("(unset)");
    }
}

// The child that tried the engine: its end, the problem, the reason logged
// and the card a window shows.
TEST(WebEngineCheck, TheChildsEndSaysWhetherAndWhyTheEngineCannotStart) {
    struct Case {
        WebEngineCheck::ChildEnd end;
        std::optional<Problem> problem;
        std::string reason;
    };
    // Exit 0 is fine whatever the output. An exit code with the root message gives runsAsRoot. No
    // exit code and the sandbox message give noSandbox, keeping only the first line and dropping
    // the stack trace. childNoModule and exit 134 give failedToStart; for 134, the output's search
    // lines are trimmed and joined with " / ". A timeout gives the 60s reason, and no code with no
    // output gives "it crashed".
    const std::vector<Case> cases{
        {{0, false, "some chatter\n"}, std::nullopt, ""},
        {{1, false,
          "[9:9:0101/000000.000:ERROR:zygote_host_impl_linux.cc(90)] Running as root without --no-sandbox is not "
          "supported. See https://crbug.com/638180.\n"},
         Problem::runsAsRoot,
         "[9:9:0101/000000.000:ERROR:zygote_host_impl_linux.cc(90)] Running as root without --no-sandbox is not "
         "supported. See https://crbug.com/638180."},
        {{std::nullopt, false,
          "[9:9:0101/000000.000:FATAL:zygote_host_impl_linux.cc(127)] No usable sandbox! Update your kernel\n#0 "
          "0x7f00 base::debug::CollectStackTrace()\nTrace/breakpoint trap\n"},
         Problem::noSandbox,
         "[9:9:0101/000000.000:FATAL:zygote_host_impl_linux.cc(127)] No usable sandbox! Update your kernel"},
        {{WebEngineCheck::childNoModule, false, ""}, Problem::failedToStart, "its module could not be loaded"},
        {{134, false,
          "chatter\nThe following paths were searched for Qt WebEngine Process:\n  /nowhere\nbut could not find "
          "it.\n"},
         Problem::failedToStart,
         "The following paths were searched for Qt WebEngine Process: / /nowhere / but could not find it."},
        {{std::nullopt, true, ""}, Problem::failedToStart, "it did not start within 60s"},
        {{std::nullopt, false, ""}, Problem::failedToStart, "it crashed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WebEngineCheck::afterChild(c.end), c.problem) << c.end.output;
        // A reason is checked only where a problem is expected.
        if (c.problem) {
            EXPECT_EQ(WebEngineCheck::reason(c.end), c.reason);
        }
    }
    EXPECT_EQ(WebEngineCheck::failure(Problem::runsAsRoot), PlaybackFailure::engineAsRoot);
    EXPECT_EQ(WebEngineCheck::failure(Problem::noSandbox), PlaybackFailure::engineSandbox);
    EXPECT_EQ(WebEngineCheck::failure(Problem::failedToStart), PlaybackFailure::engineFailed);
    // The line joins a fixed prefix, the problem's explanation, the reason given after a colon,
    // and what keeps working.
    EXPECT_EQ(WebEngineCheck::logLine(Problem::runsAsRoot, "known before it started"),
              "web engine: cannot start: the program runs as root with the engine's sandbox on (run it as a user, "
              "or set QTWEBENGINE_DISABLE_SANDBOX=1 to run pages without the sandbox): known before it started; "
              "player windows show what to do, the tray, the alerts and the polls go on");
}
