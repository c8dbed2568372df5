#include <gtest/gtest.h>

#include <string>

#include "TelvaneCore/Chat/LiveChatHeaderStyle.h"
#include "TelvaneCore/Player/ChatPageScripts.h"
#include "TestSupport.h"

using namespace telvane;
namespace PPS = PlayerPageScript;

namespace {

// A bundle of our own whose chat boot script shows where the style goes.
class ChatScriptsBundle : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeFile(dir_.path() / "Resources" / "liveChatBoot.js", "boot(`__TEL_CHAT_STYLE__`);");
    }
    test::TempDir dir_;
    std::filesystem::path bundle_ = dir_.path();
};

}  // namespace

// The four scripts in the order the page needs them: the boot script with
// the theme's colours first, then the view script (which holds the paint
// report back), the paint report and the heartbeat; every one posts to the
// chat window's handler.
TEST_F(ChatScriptsBundle, LiveChatScriptsInOrder) {
    PPS::Scripts scripts(bundle_);
    const auto list = ChatPageScripts::liveChatUserScripts(ChatView::top, ThemePalette::paper, scripts);
    ASSERT_EQ(list.size(), 4U);
    using At = ChatUserScript::At;
    EXPECT_EQ(list[0].at, At::documentStart);
    EXPECT_EQ(list[0].source,
              scripts.liveChatBootScript() + "\n;" +
                  ChatPageScripts::onceRooted(LiveChatHeaderStyle::currentThemeScript(ThemePalette::paper)));
    const std::string expected[] = {PPS::liveChatViewScript(ChatView::top), PPS::liveChatPaintedScript(),
                                    PPS::liveChatHeartbeatScript()};
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(list[i].at, At::documentEnd);
        EXPECT_EQ(list[i].source, PPS::filled(expected[i - 1], PPS::chatChannelPlaceholder, "telCommentsNative"));
    }
    for (const auto& s : list) EXPECT_EQ(s.source.find("__TEL_"), std::string::npos) << s.source.substr(0, 80);
    EXPECT_NE(list[1].source.find("var WANT = 'top';"), std::string::npos);
    EXPECT_NE(list[3].source.find("'telCommentsNative'"), std::string::npos);
}

// The style reaches the boot script whole and on one line.
TEST_F(ChatScriptsBundle, BootScriptCarriesTheWholeStyle) {
    PPS::Scripts scripts(bundle_);
    std::string style = PPS::liveChatStyle();
    std::erase(style, '\n');
    EXPECT_EQ(scripts.liveChatBootScript(), "boot(`" + style + "`);");
    // The header rules sit between the base and the panel rules.
    const auto header = PPS::liveChatStyle().find(LiveChatHeaderStyle::styleSheet());
    ASSERT_NE(header, std::string::npos);
    EXPECT_GT(header, 0U);
    EXPECT_LT(header + LiveChatHeaderStyle::styleSheet().size(), PPS::liveChatStyle().size());
    // The boot script puts the style in a template literal.
    EXPECT_EQ(PPS::liveChatStyle().find('`'), std::string::npos);
    EXPECT_EQ(PPS::liveChatStyle().find("${"), std::string::npos);
}

TEST(ChatPageScriptsTap, TheTapScriptPostsToTheChatWindow) {
    const auto tap = ChatPageScripts::chatTapUserScript("post('__TEL_CHAT_CHANNEL__', '__TEL_CHAT_CHANNEL__')");
    EXPECT_EQ(tap, (ChatUserScript{"post('telCommentsNative', 'telCommentsNative')", ChatUserScript::At::documentEnd}));
}
