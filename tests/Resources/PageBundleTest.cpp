#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TelvaneCore/Player/PlayerPageScript.h"

using namespace telvane;
namespace PPS = PlayerPageScript;
namespace fs = std::filesystem;

// The built program finds its page scripts: the bundle folder sits beside
// it with every file the loader reads.
TEST(PageBundle, TheBuiltProgramFindsEveryPlayerScript) {
    const fs::path program(TELVANE_APP_PATH);
    ASSERT_TRUE(fs::exists(program)) << program;
    const auto bundle = PPS::findBundle(PPS::bundleCandidates(program.parent_path()));
    ASSERT_TRUE(bundle) << "no " << PPS::bundleName << " beside " << program;
    PPS::Scripts scripts(*bundle);
    for (const auto part : PPS::playerPageParts) {
        const auto file = scripts.resourceURL(part, "js");
        ASSERT_TRUE(file) << part;
        EXPECT_GT(fs::file_size(*file), 0U) << part;
    }
    EXPECT_TRUE(scripts.resourceURL("playerPageBoot", "js"));
    EXPECT_TRUE(scripts.resourceURL("localPlayerControls", "js"));
    EXPECT_TRUE(scripts.resourceURL("localPlayerPage", "html"));
    EXPECT_FALSE(scripts.playerPageScript().empty());
    EXPECT_FALSE(scripts.playerPageBootScript().empty());
    // The local page carries its controls in place of the placeholder.
    const std::string& local = scripts.localPlayerPage();
    EXPECT_EQ(local.find(PPS::localControlsPlaceholder), std::string::npos);
    EXPECT_NE(local.find("window.__telLocal"), std::string::npos);
    // Without every script the program warns that players show the site's own chrome.
    EXPECT_TRUE(scripts.playerScriptsAvailable());
}

// The chat boot script carries the chat style in place of its placeholder.
TEST(PageBundle, TheChatBootScriptCarriesTheChatStyle) {
    const fs::path program(TELVANE_APP_PATH);
    const auto bundle = PPS::findBundle(PPS::bundleCandidates(program.parent_path()));
    ASSERT_TRUE(bundle);
    PPS::Scripts scripts(*bundle, "#chat { color: \"red\" }\n");
    const std::string& boot = scripts.liveChatBootScript();
    EXPECT_EQ(boot.find(PPS::chatStylePlaceholder), std::string::npos);
    EXPECT_NE(boot.find("String.raw`#chat { color: \"red\" }`"), std::string::npos);
}
