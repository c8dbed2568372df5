#include <gtest/gtest.h>

#include <string>

#include "TelvaneCore/Chat/LiveChatHeaderStyle.h"

using namespace telvane;
namespace H = LiveChatHeaderStyle;

TEST(LiveChatHeaderStyle, CssColor) {
    struct Case {
        RGBAColor color;
        const char* css;
    };
    const Case cases[] = {
        {hex(0x17120E), "#17120e"},
        {white, "#ffffff"},
        {{0.5, 0.5, 0.5, 1}, "#808080"},  // 127.5 rounds away from zero
        {{1, 1, 1, 2}, "#ffffff"},
        {white.withAlpha(0.1), "rgba(255,255,255,0.1)"},
        {black.withAlpha(0.06), "rgba(0,0,0,0.06)"},
        {{0.2, 0.4, 0.6, 0.5}, "rgba(51,102,153,0.5)"},
        {white.withAlpha(0.004), "rgba(255,255,255,0.0)"},
        {white.withAlpha(0.995), "rgba(255,255,255,1.0)"},
        // Components outside sRGB's range still give a colour CSS reads.
        {{1.2, -0.1, 0.5, 1}, "#ff0080"},
    };
    for (const auto& c : cases) EXPECT_EQ(H::cssColor(c.color), c.css) << c.css;
}

TEST(LiveChatHeaderStyle, ThemeScriptSetsTheFourProperties) {
    EXPECT_EQ(H::themeScript(H::Colors::ember()),
              "(function(){try{var s=document.documentElement.style;"
              "s.setProperty(\"--tel-bar\",\"#17120e\");s.setProperty(\"--tel-bar-ink\",\"#f5ede3\");"
              "s.setProperty(\"--tel-bar-icon\",\"#c7b8a8\");"
              "s.setProperty(\"--tel-bar-lift\",\"rgba(255,255,255,0.1)\");}catch(e){}})();");
    // A value that would end the string literal is escaped; one that is no
    // text at all is written empty.
    const std::string script = H::themeScript({"a\");alert(1);(\"", "\xFF", "x", "y"});
    EXPECT_NE(script.find(R"(s.setProperty("--tel-bar","a\");alert(1);(\""))"), std::string::npos) << script;
    EXPECT_NE(script.find(R"(s.setProperty("--tel-bar-ink",""))"), std::string::npos) << script;
}

TEST(LiveChatHeaderStyle, ColoursOfEachTheme) {
    for (const ThemePalette* p : {&ThemePalette::ember, &ThemePalette::slate, &ThemePalette::midnight}) {
        const auto colors = H::colors(*p);
        EXPECT_EQ(colors.bar, H::cssColor(p->chromeNS));
        EXPECT_EQ(colors.ink, H::cssColor(p->textPrimaryNS));
        EXPECT_EQ(colors.icon, H::cssColor(p->textChromeNS));
        EXPECT_EQ(colors.lift, "rgba(255,255,255,0.1)");
    }
    EXPECT_EQ(H::colors(ThemePalette::paper).lift, "rgba(0,0,0,0.06)");
    EXPECT_EQ(H::currentThemeScript(ThemePalette::paper), H::themeScript(H::colors(ThemePalette::paper)));
}

// The sheet names no colour of its own: each is a property with the ember
// colour behind it.
TEST(LiveChatHeaderStyle, SheetColoursComeFromTheProperties) {
    const std::string& sheet = H::styleSheet();
    for (const auto& [property, ember] :
         {std::pair{H::barProperty, H::Colors::ember().bar}, std::pair{H::inkProperty, H::Colors::ember().ink},
          std::pair{H::iconProperty, H::Colors::ember().icon}, std::pair{H::liftProperty, H::Colors::ember().lift}}) {
        const std::string use = "var(" + std::string(property) + "," + ember + ")";
        EXPECT_NE(sheet.find(use), std::string::npos) << use;
        std::size_t bare = 0;
        for (std::size_t at = sheet.find(ember); at != std::string::npos; at = sheet.find(ember, at + 1)) ++bare;
        std::size_t wrapped = 0;
        for (std::size_t at = sheet.find(use); at != std::string::npos; at = sheet.find(use, at + 1)) ++wrapped;
        EXPECT_EQ(bare, wrapped) << ember;
    }
    // Braces pair up: one broken rule would swallow the rules after it.
    int depth = 0;
    for (const char c : sheet) {
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
}
