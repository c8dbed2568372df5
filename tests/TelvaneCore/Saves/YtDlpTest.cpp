/*
 * Checks the YtDlp rules that need no running tool: home expansion, the command line of a save,
 * reading progress and destination lines, failure summaries and reasons, version checks and the
 * status line, the spawn environment, and where tools and folders are found. Lookups take PathTest
 * callbacks, so Files fakes a file system from two sets of paths. Only the executable checks and
 * folder vetting touch the disk, inside temporary folders. Folder vetting logs its refusals, which
 * LogCapture collects under "store".
 */
#include "TelvaneCore/Saves/YtDlp.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "TelvaneCore/Support/TelLog.h"
#include "tests/TestSupport.h"

namespace telvane {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

TEST(YtDlpRules, ExpandsOnlyTheHomeTilde) {
    // The input is trimmed first. "~" alone or a leading "~/" becomes the home, while "~other" and
    // relative paths are left as they are.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  ~ \n", "/home/u"},        {"~/bin/yt-dlp", "/home/u/bin/yt-dlp"},
        {"~other/bin", "~other/bin"}, {" /usr/bin/yt-dlp\t", "/usr/bin/yt-dlp"},
        {"relative/x", "relative/x"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(YtDlp::expand(in, "/home/u"), out) << in;
}

TEST(YtDlpRules, CommandLineOfASave) {
    const std::string folder = "/home/u/Downloads/Telvane";
    // Files land in their uploader's folder, named by title and then the bracketed id, which is
    // the pattern SavedFiles reads back.
    const std::string output = folder + "/%(uploader)s/%(title)s [%(id)s].%(ext)s";
    const std::string watch = "https://www.youtube.com/watch?v=Qw3-rT_9Zk1";
    const std::optional<std::string> version = "2025.11.12";
    // The plain command: no playlist, progress on separate lines, the best single mp4 or else the
    // best format, the output template, and the watch address last.
    EXPECT_EQ(YtDlp::arguments("Qw3-rT_9Zk1", folder, std::nullopt, std::nullopt, std::nullopt, version),
              (Args{"--no-playlist", "--newline", "-f", "b[ext=mp4]/b", "-o", output, watch}));
    // Given a browser, an ffmpeg folder and a runtime, the cookies option comes first with the
    // browser name trimmed, and the runtime is written name:path. With ffmpeg, the format asks for
    // separate video and audio streams merged into mp4.
    EXPECT_EQ(
        YtDlp::arguments("Qw3-rT_9Zk1", folder, " firefox ", "/usr/bin", YtDlp::JsRuntime{"node", "/usr/bin/node"},
                         version),
        (Args{"--cookies-from-browser", "firefox", "--no-playlist", "--newline", "--js-runtimes", "node:/usr/bin/node",
              "--ffmpeg-location", "/usr/bin", "-f", "bv*[vcodec^=avc1]+ba[acodec^=mp4a]/b[ext=mp4]/b",
              "--merge-output-format", "mp4", "-o", output, watch}));
    // Blank companions count as absent.
    EXPECT_EQ(YtDlp::arguments("Qw3-rT_9Zk1", folder, "  ", " \n", std::nullopt, version),
              YtDlp::arguments("Qw3-rT_9Zk1", folder, std::nullopt, std::nullopt, std::nullopt, version));
    // Ids follow the same rule as SavedFiles::videoId: 6 to 20 ASCII letters, digits, '-' or '_'.
    // A slash or an empty id is refused too, and a bad id gives no command line at all.
    for (std::string bad : {"abcde", "abcdefghijklmnopqrstu", "abc def", "abcdé1", "abc/def", ""})
        EXPECT_EQ(YtDlp::arguments(bad, folder, std::nullopt, std::nullopt, std::nullopt, version), std::nullopt)
            << bad;
    EXPECT_TRUE(YtDlp::arguments("abcdef", folder, std::nullopt, std::nullopt, std::nullopt, version));
    EXPECT_TRUE(YtDlp::arguments("abcdefghijklmnopqrst", folder, std::nullopt, std::nullopt, std::nullopt, version));

    SiteOrigins local;
    local.web = "http://127.0.0.1:9";
    // The origins override changes only the address's origin; the path and query stay.
    EXPECT_EQ(YtDlp::arguments("Qw3-rT_9Zk1", folder, std::nullopt, std::nullopt, std::nullopt, version, local)->back(),
              "http://127.0.0.1:9/watch?v=Qw3-rT_9Zk1");
}

TEST(YtDlpRules, ReadsProgress) {
    // Only lines starting "[download]" count. The first well-formed number before a percent sign
    // is taken and divided by 100, so 42.3% gives 0.423; values above 100% are capped at 1.0.
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"[download]  42.3% of 10.00MiB at 1.00MiB/s ETA 00:05", 0.423},
        {"[download] 150% of 1KiB", 1.0},
        {"[download] 100% of    1.27KiB in 00:00:00", 1.0},
        {"[download]   0.0% of ~ 3.00MiB", 0.0},
        {"[download] 7.% then 12%", 0.12},  // "7." is no number; the next match is
        {"[ffmpeg]  42.3%", std::nullopt},
        {"[download] Destination: /x/y.mp4", std::nullopt},
        {"42%", std::nullopt},
    };
    for (const auto& [line, value] : cases) {
        const auto got = YtDlp::progress(line);
        ASSERT_EQ(got.has_value(), value.has_value()) << line;
        if (value) {
            EXPECT_DOUBLE_EQ(*got, *value) << line;
        }
    }
}

TEST(YtDlpRules, ReadsDestinations) {
    // Three line shapes name a file: "Destination:" followed by the path, "Merging formats into"
    // with the path quoted or bare, and the path followed by "has already been downloaded". The
    // path is trimmed, and a blank one gives nullopt. The tag must be lowercase "[download]", and
    // a lone quote comes back unchanged.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"[download] Destination: /d/Chan/Talk [Qw3-rT_9Zk1].mp4", "/d/Chan/Talk [Qw3-rT_9Zk1].mp4"},
        {"[ExtractAudio] Destination:  /d/a.m4a \t", "/d/a.m4a"},
        {"[Merger] Merging formats into \"/d/Chan/Talk [Qw3-rT_9Zk1].mp4\"", "/d/Chan/Talk [Qw3-rT_9Zk1].mp4"},
        {"[Merger] Merging formats into /d/plain.mp4", "/d/plain.mp4"},
        {"[Merger] Merging formats into \"", "\""},
        {"[download] /d/Chan/Old [Qw3-rT_9Zk1].mp4 has already been downloaded", "/d/Chan/Old [Qw3-rT_9Zk1].mp4"},
        {"[download] Destination: ", std::nullopt},
        {"[download] Destination:    ", std::nullopt},
        {"[Download] Destination: /d/x.mp4", std::nullopt},
        {"[download]  50.0% of 1MiB", std::nullopt},
        {"[download]  has already been downloaded", std::nullopt},
    };
    for (const auto& [line, path] : cases) EXPECT_EQ(YtDlp::destination(line), path) << line;
}

TEST(YtDlpRules, SumsUpAFailure) {
    const std::string long120(120, 'x');
    const std::string long121(121, 'y');
    // The summary is the last non-blank line, trimmed, or "yt-dlp failed." when there is none. At
    // most 120 characters are kept: 121 become 119 plus an ellipsis. A hint follows by content.
    // The reload message gets the runtime hint even after earlier bot-check text. Bot-check text
    // in any letter case, or a mention of "--cookies", gets the cookies hint. An uncopyable cookie
    // database gets the privacy hint.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "yt-dlp failed."},
        {" \n\t\n", "yt-dlp failed."},
        {"first\n  ERROR: gone  \n\n", "ERROR: gone"},
        {long120, long120},
        {long121, std::string(119, 'y') + "…"},
        {"Sign in to confirm you're not a bot\nERROR: the page needs to be reloaded",
         "ERROR: the page needs to be reloaded" + std::string(YtDlp::jsRuntimeHint)},
        {"ERROR: could not copy Chrome cookie database",
         "ERROR: could not copy Chrome cookie database" + YtDlp::privacyHint()},
        {"ERROR: Sign in to confirm you're NOT A BOT",
         "ERROR: Sign in to confirm you're NOT A BOT" + std::string(YtDlp::cookiesHint)},
        {"use --cookies\nERROR: private", "ERROR: private" + std::string(YtDlp::cookiesHint)},
    };
    for (const auto& [output, summary] : cases) {
        EXPECT_EQ(YtDlp::failureSummary(output), summary) << output;
    }
    // failureReason reads a summary's reason back from the hint it carries; a summary with no hint
    // gives otherFailure.
    const std::vector<std::pair<std::string, std::string_view>> reasons = {
        {"x" + std::string(YtDlp::jsRuntimeHint), YtDlp::needsJsRuntime},
        {"x" + YtDlp::privacyHint(), YtDlp::browserDataBlocked},
        {"x" + std::string(YtDlp::cookiesHint), YtDlp::needsCookies},
        {"ERROR: gone", YtDlp::otherFailure},
    };
    for (const auto& [summary, reason] : reasons) EXPECT_EQ(YtDlp::failureReason(summary), reason) << summary;
    // What Linux users are told never names another platform's tools.
    for (const auto& hint :
         {std::string(YtDlp::missingStatus), std::string(YtDlp::staleHint), std::string(YtDlp::missingJsRuntimeNote),
          std::string(YtDlp::jsRuntimeHint), YtDlp::privacyHint()}) {
        EXPECT_EQ(hint.find("brew"), std::string::npos) << hint;
        EXPECT_EQ(hint.find("macOS"), std::string::npos) << hint;
    }
}

TEST(YtDlpRules, VersionAndStatusLine) {
    // Only well-formed release versions, after trimming, up to a cut-off count as out of date: the
    // cut-off day itself does, and later days do not. A fourth part, a "v" prefix, a one-digit
    // month, a word, a blank or no version never count.
    const std::vector<std::pair<std::optional<std::string>, bool>> versions = {
        {"2026.08.18", true},    {" 2023.03.04 ", true}, {"2026.08.19", false},  {"2027.01.01", false},
        {"2026.08.19.1", false}, {"nightly", false},     {"v2020.01.01", false}, {"", false},
        {std::nullopt, false},   {"2020.1.01", false},
    };
    for (const auto& [version, old] : versions) EXPECT_EQ(YtDlp::isOutOfDate(version), old) << version.value_or("none");

    // A known path is needed: without one, the status is missingStatus whatever the version.
    EXPECT_EQ(YtDlp::status("2027.01.01", std::nullopt, true, true), YtDlp::missingStatus);
    EXPECT_EQ(YtDlp::status("2027.01.01", "", true, true), YtDlp::missingStatus);
    // The version is trimmed, and a blank one is left out of the line.
    EXPECT_EQ(YtDlp::status(" 2027.01.01\n", "/usr/bin/yt-dlp", true, true), "yt-dlp 2027.01.01 at /usr/bin/yt-dlp");
    EXPECT_EQ(YtDlp::status(" ", "/usr/bin/yt-dlp", true, true), "yt-dlp at /usr/bin/yt-dlp");
    // A tool too old to take a runtime is told to be replaced, not given a runtime it cannot use.
    EXPECT_EQ(
        YtDlp::status("2023.03.04", "/usr/bin/yt-dlp", false, false),
        "yt-dlp 2023.03.04 at /usr/bin/yt-dlp" + std::string(YtDlp::staleHint) + std::string(YtDlp::missingFfmpegNote));
    // An out-of-date version adds the stale hint after the path; here the runtime note follows it.
    EXPECT_EQ(YtDlp::status("2025.11.12", "/home/u/.local/bin/yt-dlp", true, false),
              "yt-dlp 2025.11.12 at /home/u/.local/bin/yt-dlp" + std::string(YtDlp::staleHint) +
                  std::string(YtDlp::missingJsRuntimeNote));
    // With no version known, nothing follows the path.
    EXPECT_EQ(YtDlp::status(std::nullopt, "/usr/bin/yt-dlp", true, false), "yt-dlp at /usr/bin/yt-dlp");
    // The newer tool goes where the lookup looks first.
    EXPECT_NE(YtDlp::staleHint.find("~/.local/bin"), std::string_view::npos);
    // The first search path, expanded, is the folder the stale hint names.
    EXPECT_EQ(YtDlp::expand(YtDlp::searchPaths.front(), "/home/u"), "/home/u/.local/bin/yt-dlp");
}

// Only a tool that knows "--js-runtimes" is given one: an older one stops at
// the unknown option (status 2) and no save ever succeeds.
TEST(YtDlpRules, TheRuntimeGoesOnlyToAToolThatTakesIt) {
    // Debian 12 packages 2023.03.04; "2025.11.12.232815" is a nightly's form.
    const std::vector<std::pair<std::optional<std::string>, bool>> versions = {
        {"2023.03.04", false},       {"2025.10.22", false},
        {"2025.11.11", false},       {"2025.11.12", true},
        {"2025.12.08", true},        {" 2026.01.29\n", true},
        {"2025.11.12.232815", true}, {"2025.11.11.232815", false},
        {"nightly", false},          {"", false},
        {std::nullopt, false},
    };
    const std::string folder = "/home/u/Downloads/Telvane";
    const YtDlp::JsRuntime node{"node", "/usr/bin/node"};
    for (const auto& [version, takes] : versions) {
        EXPECT_EQ(YtDlp::takesJsRuntimes(version), takes) << version.value_or("none");
        const auto args = YtDlp::arguments("Qw3-rT_9Zk1", folder, std::nullopt, std::nullopt, node, version);
        ASSERT_TRUE(args);
        // Removing the option and its value must leave exactly the command line built with no
        // runtime, so the runtime changes nothing else.
        auto without = *args;
        const auto option = std::find(without.begin(), without.end(), "--js-runtimes");
        ASSERT_EQ(option != without.end(), takes) << version.value_or("none");
        if (takes) {
            EXPECT_EQ(*std::next(option), "node:/usr/bin/node");
            without.erase(option, option + 2);
        }
        // Everything else is the same command line.
        EXPECT_EQ(without, *YtDlp::arguments("Qw3-rT_9Zk1", folder, std::nullopt, std::nullopt, std::nullopt, version));
    }
    // releaseDate keeps the first three parts and rejects a "v" prefix.
    EXPECT_EQ(YtDlp::releaseDate("2025.11.12.232815"), "2025.11.12");
    EXPECT_EQ(YtDlp::releaseDate("v2025.11.12"), std::nullopt);
}

TEST(YtDlpRules, EnvironmentCarriesOnlyHomeAndLocale) {
    const auto env = YtDlp::spawnEnvironment("/home/u");
    // The environment holds exactly these two entries; PATH and the rest of the test's own
    // environment are absent from it.
    EXPECT_EQ(env, (std::map<std::string, std::string>{{"HOME", "/home/u"}, {"LC_ALL", "C.UTF-8"}}));
}

TEST(YtDlpRules, DefaultFolderIsInTheDownloadsFolder) {
    // With no downloads folder given, the default goes under the home's Downloads. An absolute
    // one, with or without a trailing slash, gets "Telvane" appended; a relative or blank one is
    // ignored.
    EXPECT_EQ(YtDlp::defaultFolder("/home/u"), "/home/u/Downloads/Telvane");
    EXPECT_EQ(YtDlp::defaultFolder("/home/u", "/data/dl/"), "/data/dl/Telvane");
    EXPECT_EQ(YtDlp::defaultFolder("/home/u", "relative"), "/home/u/Downloads/Telvane");
    EXPECT_EQ(YtDlp::defaultFolder("/home/u", "  "), "/home/u/Downloads/Telvane");
}

// A fake file system for the lookups: the executable paths, and the safe ones.
struct Files {
    // Paths the fake treats as executable, and paths it treats as safe.
    std::set<std::string> executable, safe;
    YtDlp::PathTest isExecutable() const {
        // The lambda captures this, so the Files must outlive the returned test, and later edits
        // to the sets are seen.
        return [this](const std::string& p) { return executable.contains(p); };
    }
    YtDlp::PathTest isSafe() const {
        return [this](const std::string& p) { return safe.contains(p); };
    }
};

TEST(YtDlpRules, LooksUpTheOverrideThenLocalBinThenPath) {
    const std::string home = "/home/u";
    Files files;
    files.executable = {"/home/u/.local/bin/yt-dlp",
                        "/usr/bin/yt-dlp",
                        "/opt/tools/yt-dlp",
                        "/home/u/.local/share/Telvane/yt-dlp",
                        "/state/yt-dlp",
                        "/opt/tools/other",
                        "/opt/tools/link/yt-dlp"};
    // An override must be absolute, executable and safe, and lie outside ~/.local/share/Telvane
    // and the state folder even after "./" and "../" are resolved. The link is executable but not
    // safe, and /opt/tools/other is refused although both sets hold it. A refused override falls
    // back to ~/.local/bin.
    files.safe = {"/opt/tools/yt-dlp", "/home/u/.local/share/Telvane/yt-dlp", "/state/yt-dlp", "/opt/tools/other"};
    // PATH lists a folder with no yt-dlp, a relative entry and /usr/bin, searched in that order.
    const std::string path = "/usr/local/bin:relative:/usr/bin";
    const auto locate = [&](std::optional<std::string> override) {
        return YtDlp::locate(override, home, std::string("/state"), files.isExecutable(), files.isSafe(), path);
    };
    EXPECT_EQ(locate("/opt/tools/yt-dlp"), "/opt/tools/yt-dlp");
    EXPECT_EQ(locate(" /opt/tools/yt-dlp \n"), "/opt/tools/yt-dlp");
    // Refused overrides fall back to the usual places without a word.
    for (std::string refused : {"~/.local/share/Telvane/yt-dlp", "/state/yt-dlp", "/state/./x/../yt-dlp",
                                "opt/tools/yt-dlp", "/opt/tools/other", "/opt/tools/link/yt-dlp"})
        EXPECT_EQ(locate(refused), "/home/u/.local/bin/yt-dlp") << refused;
    EXPECT_EQ(locate(std::nullopt), "/home/u/.local/bin/yt-dlp");

    files.executable.erase("/home/u/.local/bin/yt-dlp");
    // Without the ~/.local/bin copy, PATH is used. Hits on PATH need no safe mark: /usr/bin/yt-dlp
    // is not in the safe set.
    EXPECT_EQ(locate(std::nullopt), "/usr/bin/yt-dlp");
    files.executable.insert("relative/yt-dlp");  // a relative PATH entry is never used
    files.executable.erase("/usr/bin/yt-dlp");
    // With only a relative PATH entry holding the tool, nothing is found.
    EXPECT_EQ(locate(std::nullopt), std::nullopt);

    Files tools;
    tools.executable = {"/usr/bin/ffmpeg", "/usr/bin/node", "/home/u/.volta/bin/node", "/usr/local/bin/deno"};
    // ffmpeg is looked for in ~/.local/bin before PATH.
    EXPECT_EQ(YtDlp::locateFfmpeg(home, tools.isExecutable(), path), "/usr/bin/ffmpeg");
    tools.executable.insert("/home/u/.local/bin/ffmpeg");
    EXPECT_EQ(YtDlp::locateFfmpeg(home, tools.isExecutable(), path), "/home/u/.local/bin/ffmpeg");
    // Deno anywhere comes before node.
    EXPECT_EQ(YtDlp::locateJsRuntime(home, tools.isExecutable(), path),
              (YtDlp::JsRuntime{"deno", "/usr/local/bin/deno"}));
    tools.executable.erase("/usr/local/bin/deno");
    // Without deno, node in ~/.volta/bin is preferred to the one on PATH.
    EXPECT_EQ(YtDlp::locateJsRuntime(home, tools.isExecutable(), path),
              (YtDlp::JsRuntime{"node", "/home/u/.volta/bin/node"}));
    // With no runtime anywhere, the lookup gives nullopt.
    EXPECT_EQ(YtDlp::locateJsRuntime(home, Files{}.isExecutable(), path), std::nullopt);
}

TEST(YtDlpRules, SafeExecutableIsAPlainFileOnlyItsOwnerWrites) {
    test::TempDir dir;
    // Writes a small script with the given mode bits and returns its path.
    const auto make = [&](const std::string& name, mode_t mode) {
        test::writeFile(dir / name, "#!/bin/sh\n");
        ::chmod((dir / name).c_str(), mode);
        return (dir / name).string();
    };
    EXPECT_TRUE(YtDlp::isSafeExecutableFile(make("ok", 0755)));
    // Group or world write permission makes a file unsafe, as with 0775 and 0757 here.
    EXPECT_FALSE(YtDlp::isSafeExecutableFile(make("group", 0775)));
    EXPECT_FALSE(YtDlp::isSafeExecutableFile(make("world", 0757)));
    fs::create_symlink(dir / "ok", dir / "link");
    // The safe check refuses a link even when it leads to a safe file, while isExecutableFile
    // follows it.
    EXPECT_FALSE(YtDlp::isSafeExecutableFile((dir / "link").string()));
    EXPECT_FALSE(YtDlp::isSafeExecutableFile((dir / "missing").string()));
    // A missing path and a folder are not safe either.
    EXPECT_FALSE(YtDlp::isSafeExecutableFile(dir.path().string()));
    EXPECT_TRUE(YtDlp::isExecutableFile((dir / "link").string()));
    // Without an execute bit, a file is not executable.
    EXPECT_FALSE(YtDlp::isExecutableFile(make("plain", 0644)));
    // Owned by another user: only root can make one.
    if (::geteuid() == 0) {
        const auto other = make("other", 0755);
        // Only root can chown a file to another user's id; such a file is unsafe even with mode
        // 0755.
        ASSERT_EQ(::chown(other.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(YtDlp::isSafeExecutableFile(other));
    }
}

TEST(YtDlpRules, VetsTheDownloadsFolderSetting) {
    test::TempDir home;
    // One folder in the home to save into, and another elsewhere in it.
    fs::create_directories(home / "Videos/Saves");
    fs::create_directories(home / "elsewhere");
    test::TempDir outside;
    // A link in the home folder that leads inside it, and one that leads out.
    fs::create_directory_symlink(home / "Videos", home / "in-link");
    fs::create_directory_symlink("/etc", home / "out-link");
    const std::string h = home.path().string();
    // Expected paths are canonical, since vettedFolder returns resolved paths and the temporary
    // folder may itself lie behind a link.
    const std::string tmp = fs::weakly_canonical(fs::temp_directory_path()).string();
    const std::string realHome = fs::weakly_canonical(home.path()).string();

    struct Case {
        std::optional<std::string> setting;
        std::optional<std::string> folder;
        std::string reason;  // logged when refused; empty: no log
    };
    // Accepted folders come back canonical and need not exist yet; absent or blank settings give
    // nullopt without a log. Allowed places are below the home, below /media and below the
    // temporary folder. Links are followed before the check, so in-link stays inside and out-link
    // leaves. Each refusal logs one "store" message with its reason and the fallback.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, ""},
        {"  \n", std::nullopt, ""},
        {h + "/Videos/Saves", realHome + "/Videos/Saves", ""},
        {h + "/not/yet/made", realHome + "/not/yet/made", ""},
        {h + "/in-link/Saves", realHome + "/Videos/Saves", ""},
        {"/media/usb/Saves", "/media/usb/Saves", ""},
        {"/", std::nullopt, "is the root of the disk"},
        {"/media", std::nullopt, "is not a folder inside"},
        {"Videos", std::nullopt, "not an absolute path"},
        {h + "/Videos/../elsewhere", std::nullopt, "contains a parent-directory step"},
        {h + "/%(title)s", std::nullopt, "contains an output-template field"},
        {h + "/out-link/x", std::nullopt, "is not a folder inside"},
        {"/etc/telvane", std::nullopt, "is not a folder inside"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(YtDlp::vettedFolder(c.setting, h), c.folder) << c.setting.value_or("none");
        const auto messages = log.messages("store");
        if (c.reason.empty()) {
            EXPECT_TRUE(messages.empty()) << c.setting.value_or("none");
        } else {
            ASSERT_EQ(messages.size(), 1u) << c.setting.value_or("none");
            EXPECT_NE(messages[0].find("the saved downloads folder " + c.reason), std::string::npos) << messages[0];
            EXPECT_NE(messages[0].find("falling back to the default"), std::string::npos);
        }
    }
    {
        // The home folder itself (this one lies outside the temporary folder).
        LogCapture log;
        // The home itself is refused, also when written as "~", while "~/Saves" is expanded and
        // kept; the two refusals make the two messages.
        EXPECT_EQ(YtDlp::vettedFolder("/home/u", "/home/u"), std::nullopt);
        EXPECT_EQ(YtDlp::vettedFolder("~", "/home/u"), std::nullopt);
        EXPECT_EQ(YtDlp::vettedFolder("~/Saves", "/home/u"), "/home/u/Saves");
        EXPECT_EQ(log.messages("store").size(), 2u);
    }
    // The temporary folder counts as a place (it holds `outside`).
    if (fs::weakly_canonical(outside.path()).string().starts_with(tmp + "/")) {
        EXPECT_EQ(YtDlp::vettedFolder(outside.path().string(), h), fs::weakly_canonical(outside.path()).string());
    }
    // The folder in use: the vetted setting, else the default.
    EXPECT_EQ(YtDlp::folder("/etc/x", "/home/u"), "/home/u/Downloads/Telvane");
    EXPECT_EQ(YtDlp::folder(h + "/Videos/Saves", h), realHome + "/Videos/Saves");
}

}  // namespace
}  // namespace telvane
