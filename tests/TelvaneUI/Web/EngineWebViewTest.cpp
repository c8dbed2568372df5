// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QWebEnginePage>
#include <QWebEngineScriptCollection>
#include <QWidget>

#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "HostilePage.h"
#include "TelvaneCore/Player/PlaybackFailureClassifier.h"
#include "TelvaneCore/Support/LogBudget.h"
#include "TelvaneUI/Web/Engine/WebChannelLog.h"
#include "TelvaneUI/Web/Engine/WebLoadErrors.h"
#include "TelvaneUI/Web/Engine/WebMessageBridge.h"
#include "TestSupport.h"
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

// Runs a script in the gate's world, as only the program can.
QVariant runInGateWorld(WebRig& rig, const QString& script) {
    std::optional<QVariant> answer;
    rig.view->page()->runJavaScript(script, WebMessageBridge::world, [&](const QVariant& v) { answer = v; });
    waitFor([&] { return answer.has_value(); });
    return answer.value_or(QVariant());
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
        {postLog.arg("'start-1:' + document.readyState + ':' + (document.body === null)"),
         WebScriptTime::documentStart},
        {postLog.arg("'end-1:' + !!document.getElementById('x')"), WebScriptTime::documentEnd},
        {postLog.arg("'start-2'"), WebScriptTime::documentStart},
    };
    for (const auto& script : scripts) rig.view->addUserScript(script);
    // The list reads back in order, without the layer's own two scripts of the handlers' path.
    EXPECT_EQ(rig.view->userScripts(), scripts);
    EXPECT_EQ(rig.view->page()->scripts().toList().size(), scripts.size() + 2);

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
    PageSite frameSite(
        {{"/qwebchannel.js", channelClient()},
         {"/shim.js", toStdString(WebMessageBridge::gateSource() + WebMessageBridge::handlersSource())}});
    // The frame brings the handlers' path and the channel client itself, and tries both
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

TEST(EngineWebView, PostsPassOnlyFromTheAllowedOrigin) {
    PageSite site({{"/page", "<!doctype html><script>" + toStdString(postLog.arg("'hello'")) + "</script>"}});
    struct Case {
        const char* name;
        std::function<bool(const QUrl&)> allows;
        bool delivered;
    };
    const QUrl pageOrigin = site.url("");
    const std::vector<Case> cases{
        {"no rule", nullptr, true},
        {"the page's origin", [&](const QUrl& origin) { return origin == pageOrigin; }, true},
        {"another host", [](const QUrl& origin) { return origin.host() == u"localhost"; }, false},
    };
    for (const auto& c : cases) {
        WebRig rig;
        int asked = 0;
        rig.view->setMessageOriginCheck([&](const QUrl& origin) {
            ++asked;
            return !c.allows || c.allows(origin);
        });
        if (!c.allows) rig.view->setMessageOriginCheck(nullptr);
        ASSERT_TRUE(rig.load(site.url("/page"))) << c.name;
        ASSERT_TRUE(waitFor([&] { return asked > 0 || !rig.messages.empty(); })) << c.name;
        EXPECT_EQ(rig.posted("hello"), c.delivered) << c.name;
    }
}

TEST(EngineWebView, AnOriginThePageClaimsIsCheckedAgainstItsDocument) {
    PageSite site(
        {{"/page", "<!doctype html>" + toStdString(postLog.arg("'connected'").prepend("<script>")) + "</script>"}});
    WebRig rig;
    ASSERT_TRUE(rig.load(site.url("/page")));
    ASSERT_TRUE(waitFor([&] { return rig.posted("connected"); }));
    // A call on the bare transport, from the gate's world, past the gate,
    // claims another origin; the post through the handlers afterwards shows
    // that the claim was handled first.
    runInGateWorld(
        rig, QStringLiteral("qt.webChannelTransport.send(JSON.stringify({type: 6, id: 900001, object: '%1', method: "
                            "'post', args: ['log', '[\"claimed\"]', 'http://localhost:1']}));")
                 .arg(QString::fromLatin1(WebMessageBridge::channelName)));
    rig.run(postLog.arg("'after'"));
    ASSERT_TRUE(waitFor([&] { return rig.posted("after"); }));
    EXPECT_EQ(rig.texts(), (Texts{"connected", "after"}));
}

TEST(EngineWebView, NavigationsGoThroughThePolicyAndNoWindowOpens) {
    PageSite other({{"/away", "<!doctype html>away"}, {"/popup", "<!doctype html>popup"}});
    const std::string otherHost = "http://localhost:" + std::to_string(other.url("").port());
    PageSite site;
    site.set("/page", "<!doctype html><a id=away href='" + otherHost + "/away'>away</a>");
    WebRig rig;
    std::vector<WebNavigationRequest> asked;
    const QUrl page = site.url("/page");
    rig.view->setNavigationPolicy([&](const WebNavigationRequest& request) {
        asked.push_back(request);
        return request.url == page;
    });
    ASSERT_TRUE(rig.load(page));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].type, WebNavigationType::typed);
    EXPECT_TRUE(asked[0].mainFrame);

    const auto windowsBefore = QApplication::topLevelWidgets().size();
    rig.run(QStringLiteral("document.getElementById('away').click()"));
    ASSERT_TRUE(waitFor([&] { return asked.size() >= 2; }));
    EXPECT_EQ(asked[1].url, QUrl(toQString(otherHost + "/away")));
    EXPECT_EQ(asked[1].type, WebNavigationType::link);
    EXPECT_TRUE(asked[1].mainFrame);

    rig.run(toQString("window.open('" + otherHost + "/popup')"));
    ASSERT_TRUE(waitFor([&] { return asked.size() >= 3; }));
    EXPECT_EQ(asked[2].url, QUrl(toQString(otherHost + "/popup")));
    EXPECT_EQ(asked[2].type, WebNavigationType::newWindow);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
    EXPECT_EQ(rig.view->url(), page);
    EXPECT_TRUE(other.requests().empty());
}

TEST(EngineWebView, ScriptCallsAnswerValuesAndErrors) {
    PageSite site({{"/page", "<!doctype html><script>function position() { return {t: 12.5, id: 'abc'}; }</script>"}});
    WebRig rig;
    ASSERT_TRUE(rig.load(site.url("/page")));
    using Kind = WebScriptResult::Kind;
    struct Case {
        const char* script;
        Kind kind;
        Json value;
        const char* error;
    };
    const std::vector<Case> cases{
        {"1 + 2", Kind::value, 3, ""},
        {"position()", Kind::value, Json{{"t", 12.5}, {"id", "abc"}}, ""},
        {"'text'", Kind::value, "text", ""},
        {"var declared = 5;", Kind::value, nullptr, ""},
        {"throw new Error('boom')", Kind::error, nullptr, "Error: boom"},
        {"missingFunction()", Kind::error, nullptr, "ReferenceError: missingFunction is not defined"},
        {"throw 'plain'", Kind::error, nullptr, "plain"},
    };
    for (const auto& c : cases) {
        const WebScriptResult result = rig.run(QString::fromUtf8(c.script));
        EXPECT_EQ(result.kind, c.kind) << c.script;
        EXPECT_EQ(result.value, c.value) << c.script;
        EXPECT_EQ(result.error, QString::fromUtf8(c.error)) << c.script;
    }
}

TEST(EngineWebView, CallsOnAPageThatIsGoneAnswerGone) {
    PageSite site({{"/page", "<!doctype html>page"}});
    using Kind = WebScriptResult::Kind;
    {
        // A call in flight when the view goes.
        WebRig rig;
        ASSERT_TRUE(rig.load(site.url("/page")));
        std::vector<Kind> answers;
        rig.view->runScript(QStringLiteral("1"), [&](const WebScriptResult& r) { answers.push_back(r.kind); });
        rig.view.reset();
        EXPECT_EQ(answers, std::vector<Kind>{Kind::gone});
    }
    {
        // A call after the window deleted the view's widget: answered at once.
        WebRig rig;
        ASSERT_TRUE(rig.load(site.url("/page")));
        delete rig.view->widget();
        std::vector<Kind> answers;
        rig.view->runScript(QStringLiteral("1"), [&](const WebScriptResult& r) { answers.push_back(r.kind); });
        EXPECT_EQ(answers, std::vector<Kind>{Kind::gone});
    }
}

TEST(EngineWebView, AFailedLoadReportsTheEnginesDomainAndCode) {
    RefusingPort refusing;
    WebRig rig;
    std::vector<QUrl> started;
    QObject::connect(rig.view.get(), &WebView::loadStarted, rig.view.get(),
                     [&](const QUrl& u) { started.push_back(u); });
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/watch").arg(refusing.port()));
    ASSERT_TRUE(rig.load(url));
    EXPECT_EQ(started, std::vector<QUrl>{url});
    ASSERT_EQ(rig.finished.size(), 1u);
    EXPECT_EQ(rig.finished[0].domain, WebLoadError::Domain::connection);
    EXPECT_EQ(rig.finished[0].code, -102);  // the engine's "connection refused"
    EXPECT_FALSE(rig.finished[0].stopped);
    EXPECT_EQ(PlaybackFailureClassifier::classify(rig.finished[0]), PlaybackFailure::network);
}

TEST(WebLoadErrors, EveryEngineDomainHasTheCoresNumber) {
    const QWebEngineLoadingInfo::ErrorDomain domains[] = {
        QWebEngineLoadingInfo::NoErrorDomain,         QWebEngineLoadingInfo::InternalErrorDomain,
        QWebEngineLoadingInfo::ConnectionErrorDomain, QWebEngineLoadingInfo::CertificateErrorDomain,
        QWebEngineLoadingInfo::HttpErrorDomain,       QWebEngineLoadingInfo::FtpErrorDomain,
        QWebEngineLoadingInfo::DnsErrorDomain,        QWebEngineLoadingInfo::HttpStatusCodeDomain,
    };
    // The core says its numbers are the engine's, which the stored codes rely on.
    for (const auto domain : domains)
        EXPECT_EQ(static_cast<int>(webLoadErrorDomain(domain)), static_cast<int>(domain)) << static_cast<int>(domain);
}

}  // namespace telvane::test

namespace telvane::test {
namespace {

TEST(EngineWebView, ARequestCarriesItsHeadersAndEveryRequestTheViewsAgent) {
    PageSite site({{"/chat", "<html><body><img src=\"/picture.png\"></body></html>"}, {"/picture.png", "x"}});
    WebRig rig;
    rig.view->setUserAgent(QStringLiteral("TelvaneTestAgent/1.0"));
    WebRequest request;
    request.url = site.url("/chat");
    request.headers = {{QByteArrayLiteral("X-Telvane-Test"), QByteArrayLiteral("yes")}};
    request.timeoutSeconds = 60;
    const std::size_t before = rig.finished.size();
    rig.view->loadRequest(request);
    ASSERT_TRUE(waitFor([&] { return rig.finished.size() > before && site.received("/picture.png"); }));
    EXPECT_EQ(rig.finished.back().domain, WebLoadError::Domain::none);
    for (const auto& received : site.requests()) {
        EXPECT_EQ(received.header("user-agent"), "TelvaneTestAgent/1.0") << received.path;
        if (received.path == "/chat") {
            EXPECT_EQ(received.header("x-telvane-test"), "yes");
        }
    }
}

// Half a second, and a wait that runs out before the engine has even begun
// the load (as on a loaded machine): both end as timed out.
TEST(EngineWebView, ARequestThatWaitsPastItsTimeOutFailsAsTimedOut) {
    // Takes the request and answers nothing until the server goes.
    RawLoopbackServer silent([](RawLoopbackServer& server, int) { server.pause(std::chrono::minutes(5)); });
    for (const double seconds : {0.5, 0.001}) {
        SCOPED_TRACE(seconds);
        WebRig rig;
        WebRequest request;
        request.url = QUrl(toQString(silent.origin() + "/chat"));
        request.timeoutSeconds = seconds;
        rig.view->loadRequest(request);
        ASSERT_TRUE(waitFor([&] { return !rig.finished.empty(); }));
        ASSERT_EQ(rig.finished.size(), 1u);
        EXPECT_EQ(rig.finished[0].domain, WebLoadError::Domain::connection);
        EXPECT_EQ(rig.finished[0].code, WebLoadError::timedOutCode);
        EXPECT_FALSE(rig.finished[0].stopped);
    }
}

// A page that floods its handler, in one go: running reports of two kinds,
// other posts, and one post of 8 MB. Each post counts once: delivered, or
// in the page's tally (replaced by a later report, dropped past the rate,
// refused for its size).
TEST(EngineWebView, APageThatFloodsItsHandlerIsHeldToItsLimitsInThePageAndSaidOnce) {
    PageSite site({{"/page", "<!doctype html><body>flood</body>"}});
    WebRig rig;
    PageMessageLimits limits;
    limits.maxChars = 64 * 1024;
    limits.perSecond = 50;
    limits.burst = 100;
    limits.latestOnly = {"pos:", "buf:"};
    rig.view->setMessageLimits(limits);
    LogCapture log;
    ASSERT_TRUE(rig.load(site.url("/page")));
    rig.run(postLog.arg("'connected'"));
    ASSERT_TRUE(waitFor([&] { return rig.posted("connected"); }));
    rig.messages.clear();

    constexpr int reports = 5000;
    constexpr int others = 2000;
    constexpr std::int64_t posts = 2 * reports + others + 1;
    const auto flood = rig.run(QStringLiteral(R"JS(
        var h = window.webkit.messageHandlers.log;
        for (var i = 1; i <= %1; i++) { h.postMessage('pos:' + i); h.postMessage('buf:' + (i %% 2)); }
        for (var j = 1; j <= %2; j++) h.postMessage('other:' + j);
        h.postMessage('x'.repeat(8 << 20));
        1)JS")
                                   .replace(QStringLiteral("%%"), QStringLiteral("%"))
                                   .arg(reports)
                                   .arg(others));
    ASSERT_EQ(flood.kind, WebScriptResult::Kind::value) << toStdString(flood.error);
    ASSERT_TRUE(waitFor([&] { return rig.accounted() == posts; })) << rig.accounted();

    const PageMessageTally& tally = rig.view->messageIntake().tally();
    EXPECT_EQ(tally.refused, 1);
    EXPECT_GT(tally.coalesced, 0);
    EXPECT_GT(tally.dropped, 0);
    // A small share got through, and the latest report of each kind among it.
    EXPECT_LT(rig.messages.size(), static_cast<std::size_t>(posts / 20));
    std::string lastPosition, lastBuffering;
    for (const auto& text : rig.texts()) {
        EXPECT_LT(text.size(), 100u);
        if (text.starts_with("pos:")) lastPosition = text;
        if (text.starts_with("buf:")) lastBuffering = text;
    }
    EXPECT_EQ(lastPosition, "pos:" + std::to_string(reports));
    EXPECT_EQ(lastBuffering, "buf:0");
    EXPECT_EQ(log.count("posts past its limits"), 1u);
    EXPECT_TRUE(log.contains("web: the page at " + site.origin() + " posts past its limits (50 a second"));
}

// Posts made before the page's channel is up wait in one queue that leaves
// all at once. A page that posts steadily below its rate before then, then a
// running report, must not queue more than the view's own check takes at
// once: that report, at the queue's end, is where the page ended.
TEST(EngineWebView, APageThatPostsBeforeItsChannelIsUpKeepsItsLatestReport) {
    constexpr int others = 240;
    // At document creation the channel cannot have connected yet, and cannot
    // while this runs: every post queues.
    const QString posts = QStringLiteral(R"JS(
        var h = window.webkit.messageHandlers.log;
        var start = performance.now();
        for (var i = 0; i < %1; i++) {
          while (performance.now() < start + i * 25) {}
          h.postMessage('other:' + i);
        }
        h.postMessage('pos:final');)JS")
                              .arg(others);
    PageSite site({{"/page", "<!doctype html><body>parsed</body>"}});
    WebRig rig;
    PageMessageLimits limits;
    limits.perSecond = 50;
    limits.burst = 100;
    limits.latestOnly = {"pos:"};
    rig.view->setMessageLimits(limits);
    rig.view->addUserScript({posts, WebScriptTime::documentStart});
    ASSERT_TRUE(rig.load(site.url("/page")));
    ASSERT_TRUE(waitFor([&] { return rig.accounted() == others + 1; })) << rig.accounted();
    const auto texts = rig.texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "other:0");
    EXPECT_EQ(texts.back(), "pos:final");
    EXPECT_EQ(texts.size(), static_cast<std::size_t>(limits.burst) + 1);
}

// The engine's transport stays out of the page's reach: the page's world
// has none, a channel client of its own finds nothing, and what it hands
// the gate itself past the handlers is held to the same limits.
TEST(EngineWebView, APageCannotReachTheEnginesTransport) {
    PageSite site(
        {{"/qwebchannel.js", channelClient()}, {"/page", "<!doctype html><script src='/qwebchannel.js'></script>"}});
    WebRig rig;
    ASSERT_TRUE(rig.load(site.url("/page")));
    rig.run(postLog.arg("'connected'"));
    ASSERT_TRUE(waitFor([&] { return rig.posted("connected"); }));
    const auto tried = rig.run(QStringLiteral(R"JS(
        var found = [typeof window.qt, typeof window.webkit.messageHandlers.log.postMessage];
        window.own = null;
        try { new QWebChannel(window.qt && window.qt.webChannelTransport, function (c) { window.own = c; }); }
        catch (e) {}
        var cross = function (detail) {
          window.dispatchEvent(new CustomEvent('%1', {detail: detail}));
        };
        cross('log\n' + JSON.stringify(['x'.repeat(8 << 20)]));
        cross({toString: function () { return 'log\n["object"]'; }});
        cross('no line break');
        cross('log\n["crossed"]');
        found.join(','))JS")
                                   .arg(QString::fromLatin1(WebMessageBridge::crossingEvent)));
    EXPECT_EQ(tried.value, "undefined,function");
    rig.run(postLog.arg("'still here'"));
    ASSERT_TRUE(waitFor([&] { return rig.posted("still here"); }));
    EXPECT_EQ(rig.run(QStringLiteral("window.own === null")).value, true);
    EXPECT_EQ(rig.texts(), (Texts{"connected", "crossed", "still here"}));
    ASSERT_TRUE(waitFor([&] { return rig.view->messageIntake().tally().refused == 1; }));
}

// A page that replaces the built-ins that the channel's client and the
// handlers' path would use, before our scripts run and again after, each
// replacement reaching for the transport: none of its code runs inside a
// post, no replacement finds a transport, and bodies keep their types.
TEST(EngineWebView, ReplacedBuiltInsNeverRunInsideAPost) {
    // Each replacement counts its calls and, given a transport, sends it 8 MB.
    const std::string hostile = "<script>" + builtInReplacer() + transportFinder() + R"JS(
      window.called = 0;
      window.reached = 0;
      var big = null;
      window.attack = function () {
        window.called++;
        var t = window.findTransport();
        if (!t) return;
        window.reached++;
        big = big || '{"type":6,"object":"telvaneMessages","method":"post","args":["log","' +
                     'x'.repeat(8 << 20) + '","o"]}';
        t.send(big);
      };
      window.replaceBuiltIns(window.attack);
    </script>)JS";
    PageSite site({{"/page", "<!doctype html><head>" + hostile + "</head><body>page</body>"}});
    WebRig rig;
    rig.view->addUserScript(
        {postLog.arg("'text'") + postLog.arg("42") + postLog.arg("{a: [1, 'b']}"), WebScriptTime::documentEnd});
    ASSERT_TRUE(rig.load(site.url("/page")));
    ASSERT_TRUE(waitFor([&] { return rig.messages.size() >= 3; }));
    rig.run(QStringLiteral("window.replaceBuiltIns(window.attack); ") + postLog.arg("'after'"));
    ASSERT_TRUE(waitFor([&] { return rig.posted("after"); }));

    ASSERT_EQ(rig.messages.size(), 4u);
    EXPECT_EQ(rig.messages[0].body, "text");
    EXPECT_EQ(kind(rig.messages[1].body), "number");
    EXPECT_EQ(rig.messages[1].body, 42);
    EXPECT_EQ(rig.messages[2].body, (Json{{"a", Json::array({1, "b"})}}));
    EXPECT_EQ(rig.run(QStringLiteral("[window.called, window.reached].join(',')")).value, "0,0");
    EXPECT_EQ(rig.view->messageIntake().tally().refused, 0);
}

// One source's lines in the log, those beginning `said`: how many, those
// written and those counted as dropped.
struct SaidLines {
    std::string said;
    std::int64_t lines = 0;
    std::int64_t written = 0;
    std::int64_t dropped = 0;
    // Written and dropped together.
    std::int64_t read(const LogCapture& log) {
        lines = written = dropped = 0;
        for (const auto& line : log.messages("network")) {
            if (!line.starts_with(said)) continue;
            ++lines;
            const std::string text = line.substr(said.size());
            if (text.starts_with("\u2026 ")) {
                dropped += droppedCount(text);
            } else {
                ++written;
            }
        }
        return written + dropped;
    }
};

// Ten thousand errors and as many warnings, each of several kilobytes: the
// log gets a burst of short lines, and each line the page wrote is either
// among them or counted in a line that says how many were dropped.
TEST(EngineWebView, APageThatFloodsItsConsoleWritesAFewShortLines) {
    PageSite site({{"/page", "<!doctype html><body>console</body>"}});
    WebRig rig;
    ASSERT_TRUE(rig.load(site.url("/page")));
    LogCapture log;
    constexpr int each = 10000;
    const auto flood = rig.run(QStringLiteral(R"JS(
        var long = 'e'.repeat(5000);
        for (var i = 0; i < %1; i++) { console.error('error ' + i + ' ' + long); console.warn('warn\n' + i); }
        console.log('plain');
        1)JS")
                                   .arg(each));
    ASSERT_EQ(flood.kind, WebScriptResult::Kind::value) << toStdString(flood.error);
    SaidLines page{"web: the page at " + site.origin() + " said: "};
    ASSERT_TRUE(waitFor([&] { return page.read(log) == 2 * each; }, 60000))
        << page.written << " written, " << page.dropped << " dropped";
    EXPECT_LT(page.written * 50, 2 * each);
    EXPECT_TRUE(log.contains(page.said + "error 0 eeee"));
    EXPECT_TRUE(log.contains(page.said + "warn 0"));
    EXPECT_FALSE(log.contains("plain"));
    for (const auto& line : log.messages("network")) {
        if (line.starts_with(page.said)) {
            EXPECT_LE(line.size(), page.said.size() + 400);
        }
    }
}

// A flood whose view goes at once, before the quiet spell: the count of the
// lines it dropped is written all the same, as the view goes.
TEST(EngineWebView, APageFloodingItsConsoleHasItsDroppedCountWrittenAsItsViewGoes) {
    PageSite site({{"/page", "<!doctype html><body>console</body>"}});
    WebRig rig;
    ASSERT_TRUE(rig.load(site.url("/page")));
    // The budget's time stands still, so past its first burst every line is
    // dropped; each line the page writes asks it the time once.
    int offered = 0;
    rig.view->setClock([&offered] {
        ++offered;
        return Date{800000000};
    });
    LogCapture log;
    constexpr int lines = 100;
    const auto flood = rig.run(QStringLiteral("for (var i = 0; i < %1; i++) console.warn('line ' + i); 1").arg(lines));
    ASSERT_EQ(flood.kind, WebScriptResult::Kind::value) << toStdString(flood.error);
    ASSERT_TRUE(waitFor([&] { return offered >= lines; })) << offered;
    rig.view.reset();

    SaidLines page{"web: the page at " + site.origin() + " said: "};
    page.read(log);
    EXPECT_EQ(page.written, LogBudget::Limits{}.burst);
    EXPECT_EQ(page.dropped, lines - LogBudget::Limits{}.burst);
}

// Warnings of the engine's channel quote what it was sent, whole: they are
// cut to a line each and held to a budget of their own, and the count of
// those it dropped is written once they have gone quiet.
TEST(EngineWebView, TheChannelsOwnWarningsAreCutAndCapped) {
    PageSite site({{"/page", "<!doctype html><body>page</body>"}});
    WebRig rig;
    ASSERT_TRUE(rig.load(site.url("/page")));
    rig.run(postLog.arg("'connected'"));
    ASSERT_TRUE(waitFor([&] { return rig.posted("connected"); }));
    LogCapture log;
    // Messages without an id, from the gate's world: only the program can
    // send them, and each makes the channel warn.
    runInGateWorld(rig, QStringLiteral("var m = JSON.stringify({type: 6, object: '%1', method: 'post', "
                                       "args: ['log', 'x'.repeat(20000), 'o']});"
                                       "for (var i = 0; i < 200; i++) qt.webChannelTransport.send(m); 1")
                            .arg(QString::fromLatin1(WebMessageBridge::channelName)));
    rig.run(postLog.arg("'after'"));
    ASSERT_TRUE(waitFor([&] { return rig.posted("after"); }));
    // No later warning comes: the last count is written all the same.
    SaidLines channel{"web: the engine's channel: "};
    ASSERT_TRUE(waitFor([&] { return channel.read(log) >= 200; }))
        << channel.written << " written, " << channel.dropped << " dropped";
    for (const auto& line : log.messages("network")) {
        if (!line.starts_with(channel.said)) continue;
        EXPECT_LE(line.size(), channel.said.size() + 400);
        EXPECT_EQ(line.find('\n'), std::string::npos);
    }
    // A burst, then one a second: far fewer than the warnings.
    EXPECT_LT(channel.lines, 100);
}

// The channel's warnings raised on another thread wait for the application's
// thread, no more of them than the bound however many come; the rest are
// counted, and every one is written or in a count.
TEST(EngineWebView, TheChannelsWarningsFromAnotherThreadWaitWithinABound) {
    WebChannelLog::install();
    LogCapture log;
    constexpr int warnings = 5000;
    std::thread flood([] {
        const std::string sent(2000, 'x');
        for (int i = 0; i < warnings; ++i) qWarning("Cannot invoke %s", sent.c_str());
    });
    flood.join();
    EXPECT_LE(WebChannelLog::queued(), WebChannelLog::maxQueued);
    SaidLines channel{"web: the engine's channel: "};
    ASSERT_TRUE(waitFor([&] { return channel.read(log) >= warnings; }))
        << channel.written << " written, " << channel.dropped << " dropped";
    EXPECT_EQ(WebChannelLog::queued(), 0);
    EXPECT_LT(channel.lines, 100);
}

}  // namespace
}  // namespace telvane::test
