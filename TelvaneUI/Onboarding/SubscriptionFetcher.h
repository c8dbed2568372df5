#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Onboarding/SignInSite.h"
#include "TelvaneCore/Player/WebLoadError.h"
#include "TelvaneCore/Roster/ChannelPick.h"
#include "TelvaneCore/Site/SiteOrigin.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/Json.h"
#include "TelvaneUI/Web/WebEngineModule.h"
#include "TelvaneUI/Web/WebView.h"

class QTimer;

namespace telvane {

// Reads the channels the user subscribes to on the site: an offscreen web
// view on the shared profile (so the sign-in window's session applies) loads
// the subscriptions page, a page function reads its initial data, and each
// further page is asked for from inside the page, one at a time, until the
// list is complete, reaches 500, the site answers as signed out, or the
// deadline passes. Exactly one outcome is reported; it never follows anyone.
class SubscriptionFetcher : public QObject {
    Q_OBJECT

public:
    struct Outcome {
        // noWebEngine: nothing was asked, for the engine can make no web view.
        enum class Kind { channels, signedOut, failed, noWebEngine };
        Kind kind = Kind::failed;
        std::vector<ChannelPick> channels;
        bool capped = false;
        bool partial = false;
        PlaybackFailure engine = PlaybackFailure::engineFailed;  // noWebEngine only

        static Outcome list(std::vector<ChannelPick> c, bool capped, bool partial) {
            return {Kind::channels, std::move(c), capped, partial};
        }
        static Outcome noWebEngine(PlaybackFailure why) { return {Kind::noWebEngine, {}, false, false, why}; }
        bool operator==(const Outcome&) const = default;
    };

    struct Environment {
        SiteOrigins origins = SiteOrigins::standard();
        // Makes the offscreen web view; none: the engine's.
        std::function<WebEngineModule::Made()> makeView;
        // Why no web view can be made; none: the engine's own verdict.
        std::function<std::optional<PlaybackFailure>()> engineProblem;
        std::function<Date()> clock = [] { return Date::now(); };
        // The whole read's time budget: once spent, the read ends with what it has.
        int deadlineMs = 45000;
        // Starts the budget, calling `expire` when it is spent; none: a timer of deadlineMs.
        std::function<void(int ms, std::function<void()> expire)> startDeadline;
    };

    static constexpr double requestTimeoutSeconds = 60;
    static constexpr int viewWidth = 1024;
    static constexpr int viewHeight = 768;
    // The page functions answer through this message handler.
    static constexpr const char* answerHandler = "subscriptionRead";

    explicit SubscriptionFetcher(Environment environment, QObject* parent = nullptr);
    ~SubscriptionFetcher() override;

    void start(std::function<void(int)> progress, std::function<void(Outcome)> done);
    // Ends the fetch without an outcome.
    void cancel();

    bool running() const { return static_cast<bool>(done_); }
    WebView* web() const { return web_.get(); }
    const std::vector<ChannelPick>& collected() const { return collected_; }
    int pagesRead() const { return pagesRead_; }

private:
    // What a page function gave: a value, or an error with its kind and code.
    struct PageAnswer {
        Json value;
        std::optional<std::pair<std::string, int>> error;
    };

    bool decide(const WebNavigationRequest& request);
    void navigationFinished();
    void loadFailed(const WebLoadError& error);
    void timedOut();
    void runPageFunction(const std::string& body, const std::vector<std::pair<std::string, std::string>>& arguments,
                         bool first);
    void answered(const WebMessage& message);
    void readPage(const PageAnswer& answer, bool first);
    void endRead();
    void finish(Outcome outcome);
    void dropView();

    Environment environment_;
    SignInSite site_;
    std::unique_ptr<WebView> web_;
    QTimer* deadline_ = nullptr;
    std::function<void(Outcome)> done_;
    std::function<void(int)> progress_;
    // A start that waits for the check that the web engine can start; a cancel drops it.
    std::function<void()> pendingStart_;
    std::vector<ChannelPick> collected_;
    bool readFirstPage_ = false;
    int pagesRead_ = 0;
    Date startedAt_;
    Date pageAskedAt_;
    std::string endedAt_ = "-";
    std::optional<bool> loggedIn_;
    // The page function whose answer is awaited, and whether it reads the first page.
    std::uint64_t nextCall_ = 0;
    std::optional<std::uint64_t> awaitedCall_;
    bool awaitedFirst_ = false;
};

}  // namespace telvane
