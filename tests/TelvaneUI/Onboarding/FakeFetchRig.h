#pragma once

// A subscription fetcher over fake web views on a pinned clock: the test
// plays the page (its load, the page functions' answers, failures and
// navigations) and reads the one outcome.

#include <QCoreApplication>
#include <QPointer>

#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Support/Json.h"
#include "TelvaneUI/Onboarding/SubscriptionFetcher.h"
#include "TelvaneUI/Web/FakeWebView.h"

namespace telvane::test {

inline std::string fakeChannelId(int n) {
    const std::string digits = std::to_string(n);
    return "UC" + std::string(22 - digits.size(), 'f') + digits;
}

// A browse answer (or a page's initial data) listing channels `from` … `from + count - 1`.
inline Json fakeChannelsData(int from, int count, std::optional<std::string> token = std::nullopt,
                             bool loggedOut = false, const std::string& title = "Channel") {
    Json items = Json::array();
    for (int i = from; i < from + count; ++i)
        items.push_back({{"channelRenderer", {{"channelId", fakeChannelId(i)}, {"title", {{"simpleText", title}}}}}});
    if (token)
        items.push_back(
            {{"continuationItemRenderer", {{"continuationEndpoint", {{"continuationCommand", {{"token", *token}}}}}}}});
    Json data{{"contents", items}};
    if (loggedOut) data["responseContext"] = {{"mainAppWebResponseContext", {{"loggedOut", true}}}};
    return data;
}

// What the first page's function returns: its JSON text.
inline std::string fakeFirstPage(const Json& data, std::optional<bool> loggedIn = true) {
    Json page{{"data", data}};
    page["loggedIn"] = loggedIn ? Json(*loggedIn) : Json();
    return page.dump();
}

struct FakeFetchRig {
    Date now{800000000};
    std::vector<QPointer<FakeWebView>> views;

    SubscriptionFetcher::Environment environment(int deadlineMs = 45000) {
        SubscriptionFetcher::Environment env;
        env.makeView = [this] {
            auto view = std::make_unique<FakeWebView>();
            views.emplace_back(view.get());
            return WebEngineModule::Made{std::move(view), nullptr};
        };
        env.clock = [this] { return now; };
        env.deadlineMs = deadlineMs;
        return env;
    }

    FakeWebView* view() const { return views.empty() ? nullptr : views.back().data(); }

    // The consent cookies are stored, then the page loads at `url`.
    void loadPage(const std::string& url = "https://www.youtube.com/feed/channels") {
        while (view()->storeCookie()) {
        }
        view()->commit(QUrl(QString::fromStdString(url)));
        view()->finish();
    }

    // The page function waiting answers `value` (its own completion, then its message).
    bool answer(const Json& value) {
        FakeWebView* v = view();
        if (!v || !v->answerCall({})) return false;
        const Json body{{"call", v->scriptsRun().size()}, {"value", value}};
        return v->post(QString::fromLatin1(SubscriptionFetcher::answerHandler), body,
                       QUrl(QStringLiteral("https://www.youtube.com")));
    }
};

// Starts a fetcher and keeps its outcome.
struct RecordedFetch {
    SubscriptionFetcher fetcher;
    std::vector<SubscriptionFetcher::Outcome> outcomes;
    std::vector<int> progress;

    explicit RecordedFetch(SubscriptionFetcher::Environment env) : fetcher(std::move(env)) {
        fetcher.start([this](int n) { progress.push_back(n); },
                      [this](SubscriptionFetcher::Outcome o) { outcomes.push_back(std::move(o)); });
    }
};

}  // namespace telvane::test
