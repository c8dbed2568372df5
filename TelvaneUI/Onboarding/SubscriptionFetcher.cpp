// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Onboarding/SubscriptionFetcher.h"

#include <QTimer>
#include <QWidget>

#include <cmath>
#include <utility>

#include "TelvaneCore/Onboarding/SubscriptionImport.h"
#include "TelvaneCore/Player/PlayerSite.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Web/WebConsent.h"

namespace telvane {

namespace {

// The difference is taken as seconds and floored to whole milliseconds, so 1.2349 gives 1234.
long wholeMilliseconds(Date from, Date to) { return static_cast<long>(std::floor((to - from) * 1000)); }

// A load the engine stopped (a navigation refused by policy, or replaced by
// another) is no failure of the read.
bool stoppedByPolicy(const WebLoadError& error) { return error.stopped || error.code == WebLoadError::abortedCode; }

// Names used only in log lines; an unlisted value logs as "?".
const char* loadErrorDomainName(WebLoadError::Domain domain) {
    switch (domain) {
        case WebLoadError::Domain::none: return "none";
        case WebLoadError::Domain::internal: return "internal";
        case WebLoadError::Domain::connection: return "connection";
        case WebLoadError::Domain::certificate: return "certificate";
        case WebLoadError::Domain::http: return "http";
        case WebLoadError::Domain::ftp: return "ftp";
        case WebLoadError::Domain::dns: return "dns";
        case WebLoadError::Domain::httpStatusCode: return "http-status";
    }
    return "?";
}

const char* outcomeName(SubscriptionFetcher::Outcome::Kind kind) {
    using Kind = SubscriptionFetcher::Outcome::Kind;
    switch (kind) {
        case Kind::channels: return "channels";
        case Kind::signedOut: return "signed out";
        case Kind::failed: return "failed";
        case Kind::noWebEngine: return "no web engine";
    }
    return "?";
}

}  // namespace

SubscriptionFetcher::SubscriptionFetcher(Environment environment, QObject* parent)
    : QObject(parent), environment_(std::move(environment)), site_(SignInSite::fromOrigins(environment_.origins)) {
    // Both timestamps start at construction, so logged durations have a base even before start
    // resets startedAt_.
    startedAt_ = environment_.clock();
    pageAskedAt_ = startedAt_;
}

// cancel clears done_ first, so destroying the fetcher never reports an outcome.
SubscriptionFetcher::~SubscriptionFetcher() { cancel(); }

void SubscriptionFetcher::start(std::function<void(int)> progress, std::function<void(Outcome)> done) {
    // The first web view waits for the check that the engine can start.
    if (!environment_.makeView && WebEngineModule::deferUntilChecked(this, [this] {
            if (auto pending = std::exchange(pendingStart_, nullptr)) pending();
        })) {
        pendingStart_ = [this, progress = std::move(progress), done = std::move(done)] { start(progress, done); };
        return;
    }
    // done_ is set before any path that can finish, since finish does nothing without it.
    done_ = std::move(done);
    progress_ = std::move(progress);
    startedAt_ = environment_.clock();
    WebEngineModule::Made made = environment_.makeView ? environment_.makeView() : WebEngineModule::make();
    if (!made.view) {
        TelLog::network().error("subscriptions import: no web view could be made");
        const auto engine = environment_.engineProblem ? environment_.engineProblem() : WebEngineModule::failure();
        // The outcome is reported on the next event-loop turn, so done never runs inside start. A
        // known engine problem becomes noWebEngine; anything else becomes the default Outcome.
        QTimer::singleShot(0, this, [this, engine] { finish(engine ? Outcome::noWebEngine(*engine) : Outcome{}); });
        return;
    }
    web_ = std::move(made.view);
    if (made.widget) made.widget->resize(viewWidth, viewHeight);
    // The page may start no sound or video by itself.
    web_->setMediaPlaysWithoutGesture(false);
    web_->setUserAgent(toQString(YouTubeURL::embedUserAgent));
    // The page's answer is the whole of the site's data for the page it shows.
    web_->setMessageLimits({.maxChars = SubscriptionImport::answerMaxChars,
                            .perSecond = SubscriptionImport::answersPerSecond,
                            .burst = SubscriptionImport::answerBurst});
    // All navigation is judged by decide and page answers go to answered. Each finished load
    // either starts the first read or reports the failure.
    web_->setNavigationPolicy([this](const WebNavigationRequest& request) { return decide(request); });
    web_->addMessageHandler(QString::fromLatin1(answerHandler), [this](const WebMessage& m) { answered(m); });
    connect(web_.get(), &WebView::loadFinished, this, [this](bool succeeded, const WebLoadError& error) {
        if (succeeded)
            navigationFinished();
        else
            loadFailed(error);
    });

    QPointer<WebView> view(web_.get());
    const std::string page = site_.subscriptionsURL();
    // The page loads only after the consent is stored, whatever that reports. The QPointer skips
    // the load if the view was dropped in the meantime.
    WebConsent::store(*web_, PlayerSite(environment_.origins), [view, page](bool) {
        if (!view) return;
        WebRequest request;
        request.url = QUrl(toQString(page));
        request.timeoutSeconds = requestTimeoutSeconds;
        view->loadRequest(request);
    });

    // An injected deadline hook replaces the timer. Its callback is guarded because the fetcher
    // may be gone when it fires.
    if (environment_.startDeadline) {
        QPointer<SubscriptionFetcher> self(this);
        environment_.startDeadline(environment_.deadlineMs, [self] {
            if (self) self->timedOut();
        });
        return;
    }
    deadline_ = new QTimer(this);
    deadline_->setSingleShot(true);
    connect(deadline_, &QTimer::timeout, this, &SubscriptionFetcher::timedOut);
    deadline_->start(environment_.deadlineMs);
}

void SubscriptionFetcher::cancel() {
    // Callbacks are cleared before the view goes, so nothing set off by dropView can reach the
    // caller.
    pendingStart_ = nullptr;
    done_ = nullptr;
    progress_ = nullptr;
    dropView();
}

void SubscriptionFetcher::dropView() {
    if (deadline_) deadline_->stop();
    // Forgetting awaitedCall_ turns any late answer or script result into a no-op. The policy,
    // handler and signal connections are detached before the view is handed to deleteLater.
    awaitedCall_.reset();
    if (!web_) return;
    web_->stop();
    web_->setNavigationPolicy({});
    web_->removeMessageHandler(QString::fromLatin1(answerHandler));
    disconnect(web_.get(), nullptr, this, nullptr);
    // Never inside its own signal.
    web_.release()->deleteLater();
}

bool SubscriptionFetcher::decide(const WebNavigationRequest& request) {
    // Empty URLs and new windows are refused outright, and subframes follow the site's frame rule.
    // Main-frame hops proceed only when the site classes them as youtube or passiveRefresh.
    if (request.url.isEmpty() || request.type == WebNavigationType::newWindow) return false;
    const std::string url = toStdString(request.url.toString());
    if (!request.mainFrame) return site_.allowsFrame(url);
    // The main frame's latest place is kept for the closing log line, even for navigations that
    // are then refused.
    endedAt_ = SubscriptionImport::logPlace(url);
    const auto hop = site_.hop(url);
    if (hop == SubscriptionImport::Hop::youtube || hop == SubscriptionImport::Hop::passiveRefresh) return true;
    // Any other main-frame hop ends the read. With at least one page read, it reports what was
    // collected as partial; otherwise it reports signedOut. Once the read has ended, such hops are
    // simply refused.
    if (!done_) return false;
    const Outcome outcome =
        pagesRead_ >= 1 ? Outcome::list(collected_, false, true) : Outcome{Outcome::Kind::signedOut};
    // Not from inside the engine's question.
    QTimer::singleShot(0, this, [this, outcome] { finish(outcome); });
    return false;
}

void SubscriptionFetcher::navigationFinished() {
    // Only the first readable page starts a read; later loads, such as a passive refresh, leave a
    // running read alone.
    if (readFirstPage_ || !web_) return;
    if (!site_.isReadablePage(toStdString(web_->url().toString()))) return;
    readFirstPage_ = true;
    pageAskedAt_ = environment_.clock();
    runPageFunction(SubscriptionImport::initialDataScript(), {}, true);
}

void SubscriptionFetcher::runPageFunction(const std::string& body,
                                          const std::vector<std::pair<std::string, std::string>>& arguments,
                                          bool first) {
    // Call numbers start at 1, so answered can reject 0 and negatives, and each new call makes
    // every older answer stale.
    const std::uint64_t call = ++nextCall_;
    awaitedCall_ = call;
    awaitedFirst_ = first;
    std::string names;
    std::string values;
    for (const auto& [name, value] : arguments) {
        names += (names.empty() ? "" : ", ") + name;
        values += (values.empty() ? "" : ", ") + Json(value).dump();
    }
    const std::string post = "window.webkit.messageHandlers." + std::string(answerHandler) + ".postMessage";
    // Wraps body in an async function whose parameters are the argument names and whose arguments
    // are their JSON-encoded values. For example, token abc and endpoint e give (async function
    // (token, endpoint) {…})("abc", "e"). The result or error is posted back to answerHandler
    // tagged with the call number, with undefined sent as null.
    const std::string script = "(async function (" + names + ") {\n" + body + "\n})(" + values +
                               ").then(function (v) { " + post + "({call: " + std::to_string(call) +
                               ", value: v === undefined ? null : v}); }, function (e) { " + post +
                               "({call: " + std::to_string(call) + ", error: String(e)}); });\nnull;";
    QPointer<SubscriptionFetcher> self(this);
    web_->runScript(toQString(script), [self, call, first](const WebScriptResult& result) {
        // The trailing null makes the script's own result a value, so this callback acts only when
        // the script threw or the page went away.
        if (!self || self->awaitedCall_ != call || result.kind == WebScriptResult::Kind::value) return;
        self->awaitedCall_.reset();
        const bool gone = result.kind == WebScriptResult::Kind::gone;
        // A page that went away is logged with code 2, an exception with code 1.
        self->readPage({Json(), std::pair<std::string, int>(gone ? "gone" : "exception", gone ? 2 : 1)}, first);
    });
}

void SubscriptionFetcher::answered(const WebMessage& message) {
    const Json& body = message.body;
    // Only an object whose integer call matches the awaited one is accepted. An error field counts
    // as an exception, and a message with neither field leaves a null value that readPage ends on.
    if (!body.is_object() || !body.contains("call") || !body["call"].is_number_integer()) return;
    const auto call = body["call"].get<std::int64_t>();
    if (call <= 0 || awaitedCall_ != static_cast<std::uint64_t>(call)) return;
    awaitedCall_.reset();
    PageAnswer answer;
    if (body.contains("error"))
        answer.error = std::pair<std::string, int>("exception", 1);
    else if (body.contains("value"))
        answer.value = body["value"];
    readPage(answer, awaitedFirst_);
}

void SubscriptionFetcher::readPage(const PageAnswer& answer, bool first) {
    if (!done_) return;
    // Every failure to read goes through endRead, which keeps any pages already collected as a
    // partial list.
    if (answer.error) {
        TelLog::network().error("subscriptions import: page read failed ({} {})", answer.error->first,
                                answer.error->second);
        return endRead();
    }
    if (!answer.value.is_string()) return endRead();
    const std::string& text = answer.value.get_ref<const std::string&>();
    std::optional<SubscriptionPage> page;
    if (first) {
        // Only the first page carries the LOGGED_IN flag, which is kept for the closing log line.
        auto parsed = SubscriptionImport::parseFirstPage(text);
        loggedIn_ = parsed.loggedIn;
        page = std::move(parsed.page);
    } else {
        page = SubscriptionImport::parsePage(text);
    }
    if (!page) return endRead();
    ++pagesRead_;
    TelLog::network().notice("subscriptions import: page {} listed {} in {} ms", pagesRead_, page->channels.size(),
                             wholeMilliseconds(pageAskedAt_, environment_.clock()));
    if (collected_.empty() && page->channels.empty() && !page->loggedOut)
        TelLog::network().notice("subscriptions import: first page listed nobody ({})",
                                 SubscriptionImport::shapeSummary(text));
    if (page->loggedOut && !collected_.empty())
        TelLog::network().notice("subscriptions import: continuation answered logged out after {}", collected_.size());

    // step merges the page with collected_ and decides: finished, partial, signedOut, or more with
    // a continuation token.
    auto step = SubscriptionImport::step(*page, collected_);
    using Kind = SubscriptionImport::Step::Kind;
    switch (step.kind) {
        case Kind::finished: {
            collected_ = std::move(step.channels);
            // Reaching the cap is reported as capped rather than as partial.
            const bool capped = collected_.size() >= SubscriptionImport::cap;
            return finish(Outcome::list(collected_, capped, false));
        }
        case Kind::partial:
            collected_ = std::move(step.channels);
            return finish(Outcome::list(collected_, false, true));
        case Kind::signedOut: return finish({Outcome::Kind::signedOut});
        case Kind::more: break;
    }
    collected_ = std::move(step.channels);
    if (progress_) progress_(static_cast<int>(collected_.size()));
    // progress_ may have cancelled the fetcher, so the view and done_ are checked again before
    // asking for the next page.
    if (!web_ || !done_) return endRead();
    pageAskedAt_ = environment_.clock();
    runPageFunction(SubscriptionImport::continuationScript(),
                    {{"token", step.token}, {"endpoint", site_.browseEndpoint()}}, false);
}

// Pages already read survive a later failure as a partial list; with none, the default Outcome is
// reported.
void SubscriptionFetcher::endRead() { finish(pagesRead_ >= 1 ? Outcome::list(collected_, false, true) : Outcome{}); }

void SubscriptionFetcher::timedOut() {
    if (!done_) return;
    // The deadline keeps whatever was read, like any other ended read.
    TelLog::network().notice("subscriptions import: timed out after {} channels, {} pages", collected_.size(),
                             pagesRead_);
    endRead();
}

void SubscriptionFetcher::loadFailed(const WebLoadError& error) {
    // Loads the engine stopped, such as decide's refusals, are left to decide. A real load failure
    // reports the default Outcome even when pages were already read.
    if (stoppedByPolicy(error)) return;
    TelLog::network().notice("subscriptions import: load failed ({} {})", loadErrorDomainName(error.domain),
                             error.code);
    finish({});
}

void SubscriptionFetcher::finish(Outcome outcome) {
    // finish runs once: exchange empties done_, so later calls return early. The view is dropped
    // and the log written before done runs, and nothing of the fetcher is touched after it.
    if (!done_) return;
    auto done = std::exchange(done_, nullptr);
    progress_ = nullptr;
    dropView();
    const long ms = wholeMilliseconds(startedAt_, environment_.clock());
    if (outcome.kind == Outcome::Kind::channels) {
        TelLog::network().notice("subscriptions import: {} channels{}, {} pages, {} ms", outcome.channels.size(),
                                 outcome.partial ? " (partial)" : "", pagesRead_, ms);
    } else {
        // LOGGED_IN logs as unread when no first page was parsed.
        TelLog::network().notice("subscriptions import: {} after {} ms, {} pages; main frame at {}; LOGGED_IN {}",
                                 outcomeName(outcome.kind), ms, pagesRead_, endedAt_,
                                 loggedIn_ ? (*loggedIn_ ? "true" : "false") : "unread");
    }
    done(std::move(outcome));
}

}  // namespace telvane
