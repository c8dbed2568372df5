#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QWebEnginePage>
#include <QWebEngineScriptCollection>

#include <string>
#include <vector>

#include "TelvaneCore/Player/PlaybackFailureClassifier.h"
#include "TelvaneUI/Web/WebMessageBridge.h"
#include "WebRig.h"

namespace telvane::test {

namespace {

using Texts = std::vector<std::string>;

const QString postLog = QStringLiteral("window.webkit.messageHandlers.log.postMessage(%1);");

std::string channelClient() {
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

std::string replaced(std::string text, const std::string& mark, const std::string& with) {
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
        text.replace(at, mark.size(), with);
    return text;
}

// JSON's own kinds: a page's numbers are one kind, whatever C++ reads them as.
std::string kind(const Json& value) { return value.is_number() ? "number" : value.type_name(); }

}  // namespace

TEST(EngineWebView, UserScriptsRunAtStartAndEndInOrderAndReadBack) {
    PageSite site({{"/page", "<!doctype html><html><body><div id=x></div><script>" +
                                 toStdString(postLog.arg("'inline'")) + "</script></body></html>"}});
    WebRig rig;
    const QList<WebUserScript> scripts{
        {postLog.arg("'start-1:' + document.readyState + ':' + (document.body === null)"), WebScriptTime::documentStart},
        {postLog.arg("'end-1:' + !!document.getElementById('x')"), WebScriptTime::documentEnd},
        {postLog.arg("'start-2'"), WebScriptTime::documentStart},
    };
    for (const auto& script : scripts) rig.view->addUserScript(script);
    // The list reads back in order, without the layer's own message shim.
    EXPECT_EQ(rig.view->userScripts(), scripts);
    EXPECT_EQ(rig.view->page()->scripts().toList().size(), scripts.size() + 1);

    ASSERT_TRUE(rig.load(site.url("/page")));
    ASSERT_TRUE(waitFor([&] { return rig.messages.size() >= 4; }));
    EXPECT_EQ(rig.texts(), (Texts{"start-1:loading:true", "start-2", "inline", "end-1:true"}));

    rig.view->removeAllUserScripts();
    EXPECT_TRUE(rig.view->userScripts().isEmpty());
    rig.messages.clear();
    ASSERT_TRUE(rig.load(site.url("/page")));
    rig.run(postLog.arg("'after load'"));
    ASSERT_TRUE(waitFor([&] { return rig.posted("after load"); }));
    EXPECT_EQ(rig.texts(), (Texts{"inline", "after load"}));
}

TEST(EngineWebView, PostedBodiesKeepTheirTypesAndOrderFromBeforeTheChannelConnects) {
    struct Case {
        const char* literal;
        Json expected;
    };
    const std::vector<Case> cases{
        {"'text'", "text"},
        {"''", ""},
        {"42", 42},
        {"-1.5", -1.5},
        {"true", true},
        {"false", false},
        {"null", nullptr},
        {"undefined", nullptr},
        {"[1, 'two', null]", Json::array({1, "two", nullptr})},
        {"{a: [1, 'b'], c: {d: false}}", Json{{"a", Json::array({1, "b"})}, {"c", Json{{"d", false}}}}},
    };
    QString posts;
    for (const auto& c : cases) posts += postLog.arg(QString::fromUtf8(c.literal));
    PageSite site({{"/page", "<!doctype html><script>" + toStdString(posts) + "</script>"}});
    WebRig rig;
    // At document creation the channel cannot have connected yet: these queue.
    rig.view->addUserScript({posts, WebScriptTime::documentStart});
    ASSERT_TRUE(rig.load(site.url("/page")));
    ASSERT_TRUE(waitFor([&] { return rig.messages.size() >= 2 * cases.size(); }));
    ASSERT_EQ(rig.messages.size(), 2 * cases.size());
    for (std::size_t i = 0; i < rig.messages.size(); ++i) {
        const Case& c = cases[i % cases.size()];
        EXPECT_EQ(rig.messages[i].body, c.expected) << c.literal << " (post " << i << ")";
        EXPECT_EQ(kind(rig.messages[i].body), kind(c.expected)) << c.literal;
        EXPECT_EQ(rig.messages[i].handler, u"log");
        EXPECT_EQ(rig.messages[i].origin, site.url(""));
    }
}

TEST(EngineWebView, AFrameOfAnotherOriginCannotPost) {
    PageSite mainSite;
    PageSite frameSite({{"/qwebchannel.js", channelClient()},
                        {"/shim.js", toStdString(WebMessageBridge::shimSource())}});
    // The frame brings the shim and the channel client itself, and tries both
    // the handlers' path and the bare transport, claiming the main origin.
    frameSite.set("/frame", replaced(R"HTML(<!doctype html>
<script src="/qwebchannel.js"></script><script src="/shim.js"></script>
<script>
var report = ['webkit=' + !!(window.webkit && window.webkit.messageHandlers)];
try { window.webkit.messageHandlers.log.postMessage('from frame'); } catch (e) {}
function done() { parent.postMessage(report.join(','), '*'); }
var transport = window.qt && window.qt.webChannelTransport;
report.push('transport=' + !!transport);
if (transport) {
  new QWebChannel(transport, function (channel) {
    var bridge = channel.objects.telvaneMessages;
    report.push('bridge=' + !!bridge);
    if (bridge) bridge.post('log', '["forged"]', 'MAIN', done); else done();
  });
} else done();
</script>)HTML",
                                     "MAIN", mainSite.origin()));
    mainSite.set("/main", replaced(R"HTML(<!doctype html>
<script>window.addEventListener('message', function (e) {
  window.webkit.messageHandlers.log.postMessage('frame said ' + e.data); });</script>
<iframe src="OTHER/frame"></iframe>)HTML",
                                   "OTHER", frameSite.origin()));
    WebRig rig;
    ASSERT_TRUE(rig.load(mainSite.url("/main")));
    ASSERT_TRUE(waitFor([&] { return !rig.messages.empty(); }));
    ASSERT_EQ(rig.messages.size(), 1u) << rig.texts().back();
    EXPECT_TRUE(rig.texts().front().starts_with("frame said webkit=false")) << rig.texts().front();
    EXPECT_EQ(rig.messages.front().origin, mainSite.url(""));
}

}  // namespace telvane::test
