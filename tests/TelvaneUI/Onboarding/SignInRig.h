#pragma once

// The sign-in object, the subscription fetcher and the import window on the
// real web engine, against the stand-in account site on the loopback.

#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../Web/WebRig.h"
#include "StandInAccountSite.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneUI/Onboarding/SubscriptionFetcher.h"
#include "TelvaneUI/Onboarding/YouTubeSignInWindow.h"
#include "TelvaneUI/Web/Engine/WebProfile.h"
#include "TestSupport.h"

namespace telvane::test {

const std::filesystem::path& signInUserFolders();

// "domain name" of every cookie the shared profile holds, the domain without a leading dot.
inline std::set<std::string> profileCookies() {
    std::set<std::string> out;
    for (const QNetworkCookie& c : WebProfile::shared().cookies()) {
        QString domain = c.domain();
        if (domain.startsWith(u'.')) domain.remove(0, 1);
        out.insert(toStdString(domain) + " " + toStdString(QString::fromLatin1(c.name())));
    }
    return out;
}

// Every test starts from an empty cookie store.
inline bool emptyCookieStore() {
    WebProfile::shared().profile()->cookieStore()->deleteAllCookies();
    return waitFor([] { return WebProfile::shared().cookies().isEmpty(); });
}

struct SignInRig {
    StandInAccountSite site;
    std::vector<bool> states;
    std::unique_ptr<YouTubeSignInWindow> window;

    explicit SignInRig(StandInAccountSite::Options options = {}) : site(options) {
        YouTubeSignInWindow::Environment env;
        env.site = SignInSite(site.siteOrigin(), site.providerOrigin());
        window = std::make_unique<YouTubeSignInWindow>(std::move(env));
        window->onStateChange = [this](bool signedIn) { states.push_back(signedIn); };
    }

    WebScriptResult run(WebView& view, const QString& script) {
        return scriptAnswer(view, script, [](const std::function<bool()>& done) { return waitFor(done); })
            .value_or(WebScriptResult{});
    }

    // Opens the window and waits for the provider's page to have loaded.
    bool openWindow() {
        const std::size_t before = states.size();
        window->show();
        return waitFor([&] { return states.size() > before; }, 60000);
    }

    // Signs in as the user would and waits for the window to close itself.
    bool signIn() {
        if (!openWindow()) return false;
        run(*window->web(), QStringLiteral("document.getElementById('next').click(); null"));
        return waitFor([&] { return !window->isOpen(); }, 60000);
    }

    SubscriptionFetcher::Environment fetchEnvironment(int deadlineMs = 45000) const {
        SubscriptionFetcher::Environment env;
        env.origins = site.origins();
        env.deadlineMs = deadlineMs;
        return env;
    }

    // The fetcher reports once its deadline passes at the latest; the wait
    // for it goes on past that, so only the fetcher's own deadline decides.
    std::optional<SubscriptionFetcher::Outcome> fetch(int deadlineMs = 45000) {
        SubscriptionFetcher fetcher(fetchEnvironment(deadlineMs));
        std::optional<SubscriptionFetcher::Outcome> outcome;
        fetcher.start([](int) {}, [&](SubscriptionFetcher::Outcome o) { outcome = std::move(o); });
        waitFor([&] { return outcome.has_value(); }, deadlineMs + 60000);
        return outcome;
    }
};

}  // namespace telvane::test
