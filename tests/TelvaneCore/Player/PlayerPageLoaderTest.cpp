/*
 * Tests for the player page loader's fixed decisions. They cover which script set a page gets,
 * what codec refusals the boot script receives, when the installed scripts count as installed,
 * whether a saved local copy plays and where its page lives, the consent cookies, the navigation
 * failure log line, per-view load numbering in PlayerPageLoads, and which web navigations the
 * player view may follow. Most tests call pure functions with fixed inputs. The navigation test
 * also writes a real saved page under the test output folder so the policy has a file to compare
 * addresses against.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TelvaneCore/Player/DecodePolicy.h"
#include "TelvaneCore/Player/PlayerNavigationPolicy.h"
#include "TelvaneCore/Player/PlayerPageLoader.h"
#include "TelvaneCore/Player/PlayerPageLoads.h"

using namespace telvane;

namespace player_page_loader_test {

using Set = PlayerPageLoader::ScriptSet;
namespace L = PlayerPageLoader;

// A true first argument always wins and gives forcedH264 whatever the second says; only the second
// alone gives waived.
TEST(PlayerPageLoader, ScriptSetChoice) {
    EXPECT_EQ(L::scriptSet(false, false), Set::standard);
    EXPECT_EQ(L::scriptSet(false, true), Set::waived);
    EXPECT_EQ(L::scriptSet(true, false), Set::forcedH264);
    EXPECT_EQ(L::scriptSet(true, true), Set::forcedH264);
}

TEST(PlayerPageLoader, BootArguments) {
    // A report with both flags false. With the standard set and the setting on, its two flags pass
    // through as the last two arguments of codecRejects, so {true, true} becomes
    // codecRejects(true, true, true).
    const YouTubeURL::CodecReport none{false, false};
    EXPECT_EQ(L::bootArguments(Set::standard, true, none),
              (L::BootArguments{DecodePolicy::codecRejects(true, false, false), DecodePolicy::rejectPatterns(true),
                                false}));
    EXPECT_EQ(L::bootArguments(Set::standard, true, {true, true}),
              (L::BootArguments{DecodePolicy::codecRejects(true, true, true), DecodePolicy::rejectPatterns(true),
                                false}));
    EXPECT_EQ(L::bootArguments(Set::standard, false, none), L::BootArguments{});  // setting off: nothing refused
    // Forced H.264 ignores both the report and the setting: it refuses as if nothing were
    // decodable, sends no patterns and sets the lock flag.
    EXPECT_EQ(L::bootArguments(Set::forcedH264, false, {true, true}),
              (L::BootArguments{DecodePolicy::codecRejects(true, false, false), {}, true}));
    EXPECT_EQ(L::bootArguments(Set::waived, true, none), L::BootArguments{});
}

// The installed list must equal exactly boot then page. A wrong order, a repeated entry, a
// different text or an empty list all fail.
TEST(PlayerPageLoader, InstalledOnlyWhenExactlyTheSet) {
    EXPECT_TRUE(L::isInstalled({"boot", "page"}, "boot", "page"));
    EXPECT_FALSE(L::isInstalled({"page", "boot"}, "boot", "page"));
    EXPECT_FALSE(L::isInstalled({"boot", "page", "page"}, "boot", "page"));
    EXPECT_FALSE(L::isInstalled({"other boot", "page"}, "boot", "page"));
    EXPECT_FALSE(L::isInstalled({}, "boot", "page"));
}

TEST(PlayerPageLoader, LocalCopyAndItsPage) {
    // True only when a local identifier is present and equal to the requested one; an absent
    // identifier never matches.
    EXPECT_TRUE(L::playsLocalCopy("abcdefghijk", "abcdefghijk"));
    EXPECT_FALSE(L::playsLocalCopy("abcdefghijk", "zyxwvutsrqp"));
    EXPECT_FALSE(L::playsLocalCopy(std::nullopt, "abcdefghijk"));
    // The page sits two levels down, in the hidden .telvane-play folder of the given downloads
    // folder.
    EXPECT_EQ(L::localPlayerPagePath("/home/me/Downloads"), "/home/me/Downloads/.telvane-play/.telvane-player.html");
}

TEST(PlayerPageLoader, ConsentCookies) {
    const auto cookies = L::consentCookies();
    ASSERT_EQ(cookies.size(), 2U);
    // Each cookie's text is name=value followed by Domain, Path and, when the last field is true,
    // Secure.
    EXPECT_EQ(cookies[0], (L::ConsentCookie{".youtube.com", "/", "CONSENT", "YES+", true}));
    EXPECT_EQ(cookies[0].text(), "CONSENT=YES+; Domain=.youtube.com; Path=/; Secure");
    EXPECT_EQ(cookies[1].text(), "SOCS=CAI; Domain=.youtube.com; Path=/; Secure");
}

TEST(PlayerPageLoader, FailureLine) {
    // The second argument picks "failed provisionally" over "failed after commit"; the domain and
    // code follow the dash.
    EXPECT_EQ(L::navigationFailureLine("abcdefghijk", true, "dns", -105),
              "nav: abcdefghijk failed provisionally \u2014 dns -105");
    EXPECT_EQ(L::navigationFailureLine("abcdefghijk", false, "http", 500),
              "nav: abcdefghijk failed after commit \u2014 http 500");
}

// Two loads before the first cookie completion: only the second page loads;
// a bump by another path drops a waiting load; the flag is set once for all.
TEST(PlayerPageLoads, NewestLoadWins) {
    // Numbers count per view from 1, so view 2 starts at 1 even after view 1 reached 2.
    PlayerPageLoads loads;
    EXPECT_EQ(loads.next(1), 1);
    EXPECT_EQ(loads.next(1), 2);
    EXPECT_EQ(loads.next(2), 1);
    EXPECT_FALSE(loads.consentSet());
    // View 1 is at load 2, so load 1's completion is stale and refused, yet it still sets the
    // consent flag.
    EXPECT_FALSE(loads.consentCompleted(1, true, 1));
    EXPECT_TRUE(loads.consentSet());
    EXPECT_TRUE(loads.consentCompleted(1, true, 2));
    loads.next(2);  // an in-page switch bumps the number
    // The in-page bump moved view 2 to load 2, so the waiting load 1 is dropped.
    EXPECT_FALSE(loads.consentCompleted(2, true, 1));
    EXPECT_FALSE(loads.consentCompleted(1, false, 2));  // the view is gone
    loads.forget(1);
    // Forgetting a view drops its counter entirely, so numbering restarts at 1.
    EXPECT_EQ(loads.current(1), std::nullopt);
    EXPECT_EQ(loads.next(1), 1);
}

// One navigation to judge. local says whether the policy is handed the saved page's path, and
// allowed is the expected answer.
struct NavigationCase {
    std::string name;
    PlayerNavigationPolicy::PlayerNavigation navigation;
    bool local;
    bool allowed;
};

TEST(PlayerPageLoader, PlayerWebNavigation) {
    const auto folder = std::filesystem::path(TELVANE_TEST_OUTPUT) / "player-page-loader";
    // The saved page lives inside .telvane-play, so that folder must exist before the file is
    // written.
    std::filesystem::create_directories(folder / ".telvane-play");
    const std::string page = L::localPlayerPagePath(folder.string());
    std::ofstream(page) << "<html></html>";
    const std::string watch = "https://www.youtube.com/watch?v=abcdef12345";
    const std::vector<NavigationCase> cases{
        {"no address", {std::nullopt, watch, watch, true}, false, false},
        {"the watch page", {watch, std::nullopt, std::nullopt, std::nullopt}, false, true},
        {"the chat inside the page", {"https://www.youtube.com/live_chat?v=abcdef12345", watch, watch, false}, false,
         false},
        {"a media file as the page", {"https://rr1---sn-x.googlevideo.com/videoplayback", std::nullopt, watch, true},
         false, false},
        {"a media request of the page", {"https://rr1---sn-x.googlevideo.com/videoplayback", watch, watch, false},
         false, true},
        {"a blob of the page, main document from the web view",
         {"blob:https://www.youtube.com/1234", std::nullopt, "https://www.youtube.com/", false}, false, true},
        {"elsewhere", {"https://example.com/", std::nullopt, std::nullopt, true}, false, false},
        {"a saved copy: its page", {"file://" + page, std::nullopt, std::nullopt, true}, true, true},
        {"a saved copy: about pages", {"about:blank", std::nullopt, std::nullopt, true}, true, true},
        {"a saved copy: the site", {watch, std::nullopt, std::nullopt, true}, true, false},
    };
    // Only local cases pass the page path. With it, the file page and about: pages pass, while the
    // site itself is refused.
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerNavigationPolicy::allowsPlayerWebNavigation(c.navigation,
                                                                    c.local ? std::optional(page) : std::nullopt),
                  c.allowed)
            << c.name;
    }
}

}  // namespace player_page_loader_test
