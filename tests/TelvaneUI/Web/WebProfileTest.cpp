#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneUI/Web/Engine/WebProfile.h"
#include "TelvaneUI/Web/WebEngineModule.h"
#include "WebRig.h"

namespace telvane::test {

namespace {

QNetworkCookie plainCookie(const char* name, const char* value, const char* domain = "") {
    QNetworkCookie cookie(name, value);
    cookie.setPath(QStringLiteral("/"));
    cookie.setDomain(QString::fromLatin1(domain));
    return cookie;
}

std::optional<bool> storeCookie(WebView& view, const QNetworkCookie& cookie, const QUrl& origin) {
    std::optional<bool> stored;
    view.setCookie(cookie, origin, [&](bool taken) { stored = taken; });
    waitFor([&] { return stored.has_value(); });
    return stored;
}

std::string cookieHeader(const PageSite& site, const std::string& path) {
    for (const auto& r : site.requests()) {
        if (r.path == path) return r.header("cookie");
    }
    return "(no request)";
}

}  // namespace

TEST(WebProfile, StorageIsInTheUsersDataAndCacheFolders) {
    const QWebEngineProfile* profile = WebProfile::shared().profile();
    EXPECT_EQ(profile->storageName(), u"Telvane");
    EXPECT_FALSE(profile->isOffTheRecord());
    EXPECT_EQ(profile->persistentStoragePath().toStdString(), (pinnedUserFolders() / "data" / "Telvane-web").string());
    EXPECT_EQ(profile->cachePath().toStdString(), (pinnedUserFolders() / "cache" / "Telvane" / "web").string());
    EXPECT_EQ(profile->httpCacheType(), QWebEngineProfile::DiskHttpCache);
}

TEST(WebProfile, ACookieSetBeforeALoadIsSentWithIt) {
    PageSite site({{"/watch", "<!doctype html>watch"}});
    WebRig rig;
    EXPECT_EQ(storeCookie(*rig.view, plainCookie("CONSENT", "YES+"), site.url("/")), true);
    ASSERT_TRUE(rig.load(site.url("/watch")));
    EXPECT_EQ(cookieHeader(site, "/watch"), "CONSENT=YES+");
    // Every view shares the profile: a second one sends it too.
    WebRig second;
    ASSERT_TRUE(second.load(site.url("/watch?again")));
    EXPECT_EQ(site.requests().back().header("cookie"), "CONSENT=YES+");
}

TEST(WebProfile, ACookieTheStoreRefusesIsReportedSo) {
    WebRig rig;
    EXPECT_EQ(storeCookie(*rig.view, plainCookie("", "nameless"), QUrl(QStringLiteral("http://127.0.0.1/"))), false);
}

TEST(WebProfile, ThePurgeKeepsOnlyTheSitesCookies) {
    PageSite site;
    WebRig rig;
    const QNetworkCookie sites = plainCookie("SID", "signed-in", ".youtube.com");
    const QNetworkCookie other = plainCookie("tracker", "1");
    ASSERT_EQ(storeCookie(*rig.view, sites, QUrl(QStringLiteral("https://www.youtube.com/"))), true);
    ASSERT_EQ(storeCookie(*rig.view, other, site.url("/")), true);

    bool otherRemoved = false;
    QObject::connect(&WebProfile::shared(), &WebProfile::cookieRemoved, rig.view.get(),
                     [&](const QNetworkCookie& c) { otherRemoved = otherRemoved || c.name() == "tracker"; });
    WebProfile::shared().purge();
    ASSERT_TRUE(waitFor([&] { return otherRemoved; }));
    QStringList left;
    for (const auto& c : WebProfile::shared().cookies()) left.append(QString::fromLatin1(c.name()));
    EXPECT_TRUE(left.contains(u"SID")) << left.join(u',').toStdString();
    EXPECT_FALSE(left.contains(u"tracker")) << left.join(u',').toStdString();
}

// The program quits right after its engine started, the profile's blank
// page still loading. The engine's own clean-up at exit takes every profile
// before the application's children go, so the page has to be gone by the
// end of the event loop, or it outlives its profile and the engine's
// teardown goes wrong. A suite of its own: its process has no profile yet.
TEST(WebProfileAtQuit, ABlankPageStillLoadingGoesWhenTheEventLoopEnds) {
    WebProfile& shared = WebProfile::shared();
    ASSERT_EQ(shared.findChildren<QWebEnginePage*>().size(), 1) << "the first load has not begun";
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_TRUE(shared.findChildren<QWebEnginePage*>().isEmpty());
}

// The program quits with its views still loading: one goes at once (the
// spare), another later, when what held it is deleted (a player window's
// page, whose window goes first), and the profile's blank page has not
// finished. The engine's own clean-up at exit comes with the application's
// end and would take down whatever of ours is left, its threads still
// working for it: every page and the profile go before the event loop ends.
// A suite of its own: the profile goes for good.
TEST(WebEngineAtQuit, EveryPageAndTheProfileGoBeforeTheEventLoopEnds) {
    LoopbackSite slow;
    slow.server().Get(R"(/.*)", [&slow](const httplib::Request&, httplib::Response& res) {
        // Held until the site stops: the pages are still loading at the quit.
        slow.pause(std::chrono::minutes(2));
        res.set_content("<p>late</p>", "text/html");
    });
    slow.start();
    auto spare = std::make_unique<EngineWebView>();
    auto* kept = new EngineWebView;
    spare->load(QUrl(toQString(slow.origin() + "/spare")));
    kept->load(QUrl(toQString(slow.origin() + "/player")));
    ASSERT_TRUE(waitFor([&] { return slow.requestCount() >= 2; }));
    const std::vector<QPointer<QWebEnginePage>> pages{spare->page(), kept->page()};
    const QPointer<QWebEngineProfile> profile = WebProfile::shared().profile();

    std::string leftAtTheEnd;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [&] {
        for (const auto& page : pages) {
            if (page) leftAtTheEnd += " a page";
        }
        if (profile) leftAtTheEnd += " the profile";
    });
    auto* window = new QObject;
    QObject::connect(window, &QObject::destroyed, kept, [kept] { kept->deleteLater(); });
    window->deleteLater();
    spare.reset();
    WebEngineModule::releaseAtQuit([] { QCoreApplication::quit(); });
    QCoreApplication::exec();

    EXPECT_EQ(leftAtTheEnd, "") << "left when the event loop ended";
    EXPECT_TRUE(WebProfile::released());
    EXPECT_FALSE(WebEngineModule::make().view) << "no view past the release";
}

}  // namespace telvane::test
