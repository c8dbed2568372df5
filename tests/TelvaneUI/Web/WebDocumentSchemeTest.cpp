#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TelvaneUI/Web/Engine/WebDocumentScheme.h"
#include "WebRig.h"

namespace telvane::test {

namespace {

// A page that tells, once parsed, the text at its end.
std::string pageWithFiller(std::size_t filler) {
    return "<!doctype html><meta charset=\"utf-8\"><div>" + std::string(filler, 'x') +
           "</div><p id=\"end\">caf\xC3\xA9 at the end</p><script>"
           "window.webkit.messageHandlers.log.postMessage(document.getElementById('end').textContent)</script>";
}

}  // namespace

TEST(EngineWebView, TextLoadsOfAnySizeShowTheirPageUnderTheCallersPolicy) {
    struct Case {
        const char* name;
        std::size_t filler;
        const char* scheme;  // of the page's address
    };
    const Case cases[] = {
        {"a small page", 100, "data"},
        // Past the engine's 2 MB address limit for a text load.
        {"a page of 2.5 MB", 2500000, "telvane-doc"},
    };
    for (const auto& c : cases) {
        WebRig rig;
        std::vector<WebNavigationRequest> asked;
        rig.view->setNavigationPolicy([&](const WebNavigationRequest& request) {
            asked.push_back(request);
            return request.url.scheme() == u"data";
        });
        const std::size_t before = rig.finished.size();
        rig.view->loadHtml(toQString(pageWithFiller(c.filler)), QUrl());
        // A hang guard: 2.5 MB of page takes the engine far longer on a loaded machine.
        ASSERT_TRUE(waitFor([&] { return rig.finished.size() > before; }, 120000)) << c.name;
        EXPECT_EQ(rig.finished.back().domain, WebLoadError::Domain::none) << c.name;
        EXPECT_EQ(rig.view->url().scheme(), QLatin1String(c.scheme)) << c.name;
        // Its script runs and its messages pass the origin check.
        ASSERT_TRUE(waitFor([&] { return rig.posted("caf\xC3\xA9 at the end"); })) << c.name;

        const QUrl shown = rig.view->url();
        const bool served = shown.scheme() == QLatin1String(WebDocumentScheme::scheme);
        ASSERT_NE(WebDocumentScheme::installed(), nullptr);
        EXPECT_EQ(WebDocumentScheme::installed()->serves(shown), served) << c.name;
        // The caller's policy is asked for its own kind of address only.
        for (const auto& request : asked) EXPECT_EQ(request.url.scheme(), u"data") << c.name;

        // The next load drops the served page: its address leads nowhere.
        const std::size_t next = rig.finished.size();
        rig.view->loadHtml(QStringLiteral("<p>next</p>"), QUrl());
        ASSERT_TRUE(waitFor([&] { return rig.finished.size() > next; })) << c.name;
        EXPECT_FALSE(WebDocumentScheme::installed()->serves(shown)) << c.name;
    }
}

TEST(WebDocumentScheme, TheLimitCountsTheEnginesEscapes) {
    // Unreserved characters stay one byte; every other takes three.
    EXPECT_FALSE(WebDocumentScheme::tooLargeForText(QByteArray(2 * 1024 * 1024 - 2000, 'x')));
    EXPECT_TRUE(WebDocumentScheme::tooLargeForText(QByteArray(2 * 1024 * 1024, 'x')));
    EXPECT_TRUE(WebDocumentScheme::tooLargeForText(QByteArray(800 * 1024, '<')));
    EXPECT_FALSE(WebDocumentScheme::tooLargeForText(QByteArray(600 * 1024, '<')));
}

}  // namespace telvane::test
