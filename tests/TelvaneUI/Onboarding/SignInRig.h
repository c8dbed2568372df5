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

    // The fetches' time budget is the test's: it is spent only when the test
    // says, so a slow machine never cuts a read short.
    SubscriptionFetcher::Environment fetchEnvironment() {
        SubscriptionFetcher::Environment env;
        env.origins = site.origins();
        env.startDeadline = [this](int, std::function<void()> expire) { spendDeadline = std::move(expire); };
        return env;
    }
    // Spends the budget of the fetch started last.
    std::function<void()> spendDeadline;

    // Fetches and waits for the outcome; `cutShort`: the budget is spent once
    // the first page is read, while the next one is asked for.
    std::optional<SubscriptionFetcher::Outcome> fetch(bool cutShort = false) {
        SubscriptionFetcher fetcher(fetchEnvironment());
        std::optional<SubscriptionFetcher::Outcome> outcome;
        bool listed = false;
        fetcher.start([&](int) { listed = true; }, [&](SubscriptionFetcher::Outcome o) { outcome = std::move(o); });
        if (cutShort && waitFor([&] { return listed || outcome.has_value(); }, fetchGuardMs) && !outcome)
            spendDeadline();
        waitFor([&] { return outcome.has_value(); }, fetchGuardMs);
        return outcome;
    }
    // Only against a read that hangs: under load a page took up to 8 s.
    static constexpr int fetchGuardMs = 300000;
};

}  // namespace telvane::test
