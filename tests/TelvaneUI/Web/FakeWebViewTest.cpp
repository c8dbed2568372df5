/*
 * Drives a FakeWebView through its message handlers and script calls, checking what it delivers
 * and how it answers each call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TelvaneUI/Web/FakeWebView.h"

namespace telvane::test {

// The fake keeps the engine's rules that callers lean on: one handler a
// name, the origin check before delivery, one answer a call, `gone` once the
// page went away.
TEST(FakeWebView, KeepsTheEnginesRules) {
    FakeWebView view;
    std::vector<Json> first, second;
    view.addMessageHandler(QStringLiteral("telEmbed"), [&](const WebMessage& m) { first.push_back(m.body); });
    // Registering the same name again replaces the earlier handler, so only `second` receives
    // bodies and handlerNames lists the name once.
    view.addMessageHandler(QStringLiteral("telEmbed"), [&](const WebMessage& m) { second.push_back(m.body); });
    EXPECT_EQ(view.handlerNames(), QStringList{QStringLiteral("telEmbed")});
    const QUrl site(QStringLiteral("https://www.youtube.com"));
    view.setMessageOriginCheck([&](const QUrl& origin) { return origin == site; });
    EXPECT_TRUE(view.post(QStringLiteral("telEmbed"), "ready", site));
    // The origin check accepts only `site`, so this post is refused and returns false.
    EXPECT_FALSE(view.post(QStringLiteral("telEmbed"), "ready", QUrl(QStringLiteral("file://"))));
    EXPECT_FALSE(view.post(QStringLiteral("other"), "ready", site));
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<Json>{"ready"});

    using Kind = WebScriptResult::Kind;
    std::vector<Kind> answers;
    view.runScript(QStringLiteral("a()"), [&](const WebScriptResult& r) { answers.push_back(r.kind); });
    view.runScript(QStringLiteral("b()"), [&](const WebScriptResult& r) { answers.push_back(r.kind); });
    // One pending call gets this error answer; the other stays open until dropPage answers it with
    // `gone`.
    EXPECT_TRUE(view.answerCall({Kind::error, nullptr, QStringLiteral("ReferenceError")}));
    view.dropPage();
    view.runScript(QStringLiteral("c()"), [&](const WebScriptResult& r) { answers.push_back(r.kind); });
    EXPECT_EQ(answers, (std::vector<Kind>{Kind::error, Kind::gone, Kind::gone}));
    // No call is left open, so answerCall reports false.
    EXPECT_FALSE(view.answerCall({}));
    // Scripts run after the page was dropped are still recorded here.
    EXPECT_EQ(view.scriptsRun(), (QStringList{QStringLiteral("a()"), QStringLiteral("b()"), QStringLiteral("c()")}));
}

}  // namespace telvane::test
