/*
 * Sends the catalog's HTTP requests to the site, its images and the Data API through a URL
 * session, and turns each answer into a body or a RequestError. postJSON and get build a request,
 * and send checks the host against a shared retry-after hold. send then loads the request with a
 * redirect rule and a size cap, and maps statuses outside 2xx to network errors. Failures from
 * postJSON and get are also added to the innermost RequestFailureLog alive on the calling thread.
 * With non-standard origins, media URLs are moved onto the image origin and redirects are limited
 * to those origins.
 */
#include "TelvaneCore/Catalog/CatalogTransport.h"

#include <algorithm>
#include <cmath>

#include "TelvaneCore/Catalog/DataAPIKeyForm.h"
#include "TelvaneCore/Site/SiteHosts.h"
#include "TelvaneCore/Site/YouTubePins.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

// A RequestError with no URL-loading failure is taken to hold a model error, which is dereferenced
// without a check.
std::string describe(const RequestError& error) {
    if (const auto* loading = error.urlLoading()) return describe(*loading);
    return describe(*error.telvane());
}

namespace {

// The innermost log of this thread; logs nest as a stack through outer_, so only requests made on
// the thread that built a log reach it.
thread_local RequestFailureLog* currentFailureLog = nullptr;

// Passes the result through unchanged, recording a failure in the current log if there is one.
RequestResult<std::string> noted(RequestResult<std::string> result) {
    if (!result) RequestFailureLog::note(result.error());
    return result;
}

}  // namespace

// Construction pushes this log and destruction pops back to outer_, so logs on one thread must end
// in reverse order of creation, as scoped locals do.
RequestFailureLog::RequestFailureLog() : outer_(currentFailureLog) { currentFailureLog = this; }

RequestFailureLog::~RequestFailureLog() { currentFailureLog = outer_; }

void RequestFailureLog::note(const RequestError& error) {
    if (currentFailureLog) currentFailureLog->failures_.push_back(error);
}

namespace InnertubeClient {

// Built once on first use; the static keeps the returned reference valid for the rest of the run.
const Json& web() {
    static const Json client = {
        {"clientName", "WEB"},
        {"clientVersion", std::string(YouTubePins::webClientVersion)},
        {"hl", "en"},
    };
    return client;
}

// A copy of web() with "gl" added; web()'s own object is left unchanged.
const Json& webUS() {
    static const Json client = [] {
        Json c = web();
        c["gl"] = "US";
        return c;
    }();
    return client;
}

// Example: body(web()) gives
// {"context":{"client":{"clientName":"WEB","clientVersion":…,"hl":"en"}}}.
Json body(const Json& client) { return Json{{"context", Json{{"client", client}}}}; }

}  // namespace InnertubeClient

namespace {

// Error bodies of 64000 bytes or more get no summary, and summaries are cut to 200 code points.
// Request bodies nested deeper than 64 levels are refused.
constexpr std::size_t summaryBodyLimit = 64000;
constexpr std::size_t summaryLength = 200;
constexpr int maximumBodyDepth = 64;

// Rejects NaN or infinite floats anywhere in the tree, since JSON cannot carry them. With the top
// object at depth 0, a value 65 levels down fails.
bool isRepresentable(const Json& value, int depth) {
    if (depth > maximumBodyDepth) return false;
    if (value.is_number_float()) return std::isfinite(value.get<double>());
    if (value.is_structured()) {
        for (const auto& element : value) {
            if (!isRepresentable(element, depth + 1)) return false;
        }
    }
    return true;
}

}  // namespace

namespace {

// Where the site's own redirects may lead.
RedirectRule siteRedirects(const SiteOrigins& origins) {
    // The real site may redirect to any of its own hosts.
    if (origins == SiteOrigins::standard()) {
        return RedirectRule::onlyTo([](const URLTarget& to) { return SiteHosts::isOwnHost(to.host); });
    }
    // A stand-in site: its own origins and nothing else.
    std::vector<std::string> own;
    // An origin that URLTarget::of cannot parse is left out, so no redirect may lead there.
    for (const std::string& origin : {origins.web, origins.image}) {
        if (const auto target = URLTarget::of(origin)) own.push_back(target->key());
    }
    return RedirectRule::onlyTo(
        [own = std::move(own)](const URLTarget& to) { return std::ranges::find(own, to.key()) != own.end(); });
}

}  // namespace

// A null session falls back to the shared one and an empty clock to Date::now. The redirect rule
// reads origins_, because the parameter has already been moved from.
CatalogTransport::CatalogTransport(SiteOrigins origins, std::shared_ptr<URLSession> session, Clock clock)
    : origins_(std::move(origins)),
      session_(session ? std::move(session) : URLSession::shared()),
      holds_(std::make_shared<RetryAfterLatch>()),
      clock_(clock ? std::move(clock) : Clock(&Date::now)),
      siteRedirects_(siteRedirects(origins_)) {
    // Unparseable origins are skipped; targetOf tries the rest in web, image, Data API order.
    for (const std::string& origin : {origins_.web, origins_.image, origins_.dataAPI}) {
        if (auto target = URLTarget::of(origin)) originTargets_.emplace_back(origin, std::move(*target));
    }
}

// A URL under a known origin reuses that origin's target; any other URL is parsed alone, which may
// give none.
std::optional<URLTarget> CatalogTransport::targetOf(std::string_view url) const {
    for (const auto& [origin, target] : originTargets_) {
        if (URLTarget::isUnder(url, origin)) return target;
    }
    return URLTarget::of(url);
}

RedirectRule CatalogTransport::redirectRule(std::string_view url) const {
    // A Data API answer is the answer: a redirect would carry the key elsewhere.
    std::string_view dataAPI = origins_.dataAPI;
    while (dataAPI.ends_with('/')) dataAPI.remove_suffix(1);
    // Trailing slashes are trimmed, so a Data API origin written with one still matches when
    // followed by /youtube/v3/videos. Other paths on that host follow the site rule.
    if (!dataAPI.empty() && url.starts_with(dataAPI) && url.substr(dataAPI.size()).starts_with("/youtube/v3/"))
        return RedirectRule::none();
    return siteRedirects_;
}

std::string CatalogTransport::siteURL(std::string_view pathAndQuery) const {
    return origins_.web + std::string(pathAndQuery);
}

std::string CatalogTransport::mediaURL(std::string_view absolute) const {
    // Standard origins keep the URL as given. Otherwise only the path and what follows it are
    // kept, placed after the image origin.
    if (origins_ == SiteOrigins::standard()) return std::string(absolute);
    // "scheme://host/path", "//host/path" (scheme-relative) or a bare path.
    std::size_t pathStart = 0;
    if (const auto scheme = absolute.find("://"); scheme != std::string_view::npos) {
        pathStart = absolute.find('/', scheme + 3);
    } else if (absolute.starts_with("//")) {
        pathStart = absolute.find('/', 2);
    }
    // A bare path has pathStart 0 and is appended whole; "//host" with no path maps to the image
    // origin's root.
    if (pathStart == std::string_view::npos) return origins_.image + "/";
    return origins_.image + std::string(absolute.substr(pathStart));
}

std::optional<URLRequest> CatalogTransport::jsonRequest(std::string url, const Json& body) const {
    // Non-objects and bodies isRepresentable rejects are refused before serialising. A dump that
    // throws also yields no request, and postJSON reports each case as one network error.
    if (!body.is_object() || !isRepresentable(body, 0)) return std::nullopt;
    std::string bytes;
    try {
        bytes = body.dump();  // compact; strict about UTF-8
    } catch (const Json::exception&) {
        return std::nullopt;
    }
    URLRequest request;
    request.url = std::move(url);
    request.method = "POST";
    request.headers = {
        {"Content-Type", "application/json"},
        {"User-Agent", std::string(YouTubePins::userAgent)},
        {"Origin", origins_.web},
    };
    request.body = std::move(bytes);
    // JSON posts use the page timeout and carry no cookie or language header, unlike pageRequest.
    request.timeoutSeconds = pageTimeout;
    return request;
}

URLRequest CatalogTransport::pageRequest(std::string url, double timeout) const {
    URLRequest request;
    request.url = std::move(url);
    request.headers = {
        {"User-Agent", std::string(YouTubePins::userAgent)},
        {"Referer", origins_.web + "/"},
        {"Accept-Language", std::string(acceptLanguage)},
        {"Cookie", std::string(consentCookie)},
    };
    request.timeoutSeconds = timeout;
    return request;
}

// send adds no error summary for posts, so a failed post reports only its status code.
RequestResult<std::string> CatalogTransport::postJSON(std::string url, const Json& body, std::stop_token stop) const {
    auto request = jsonRequest(std::move(url), body);
    if (!request) return std::unexpected(TelvaneError::network("unencodable request body"));
    return noted(send(*request, false, std::move(stop)));
}

RequestResult<std::string> CatalogTransport::get(std::string url, double timeout, std::stop_token stop) const {
    return noted(send(pageRequest(std::move(url), timeout), true, std::move(stop)));
}

// Only successful bodies are re-encoded; errors pass through as they came.
RequestResult<std::string> CatalogTransport::getText(std::string url, std::stop_token stop) const {
    auto body = get(std::move(url), pageTimeout, std::move(stop));
    if (!body) return body;
    return decodedUTF8(*body);
}

RequestResult<std::string> CatalogTransport::send(const URLRequest& request, bool appendSummary,
                                                  std::stop_token stop) const {
    const auto target = targetOf(request.url);
    // Nothing the session sends to: its own answer says why.
    if (!target) return std::unexpected(session_->load(request, std::move(stop)).error());
    const std::string hostKey = target->key();
    // The hold is checked per host before sending, so after a 429 later requests to that host fail
    // here, without using the network, until the latch lets them through.
    if (holds_->heldUntil(hostKey, clock_())) {
        // Not sent: the host asked for a pause, and this is what it would say.
        return std::unexpected(TelvaneError::network("HTTP 429 (held as the site asked)"));
    }
    auto response = session_->load(request, *target, std::move(stop), maxResponseBytes, redirectRule(request.url));
    if (!response) return std::unexpected(std::move(response.error()));
    // A 429 is recorded with its Retry-After and is still reported below like any other status
    // outside 2xx.
    if (response->statusCode == 429) holds_->recordTooManyRequests(hostKey, response->retryAfter, clock_());
    // Example: status 403 on a GET whose body has reason R and message M yields "HTTP 403 R: M".
    if (response->statusCode < 200 || response->statusCode > 299) {
        std::string text = "HTTP " + std::to_string(response->statusCode);
        if (appendSummary) text += errorSummary(response->body);
        return std::unexpected(TelvaneError::network(std::move(text)));
    }
    // The size check runs only after a 2xx status.
    if (auto tooLarge = checkResponseSize(*response)) return std::unexpected(std::move(*tooLarge));
    return std::move(response->body);
}

// A declared length over the cap fails even if fewer bytes arrived. Otherwise the session's
// received count is used when it flagged an overflow, else the body's size.
std::optional<TelvaneError> CatalogTransport::checkResponseSize(const URLSession::Response& response) {
    if (response.declaredOverLimit ||
        (response.declaredLength && static_cast<std::uint64_t>(*response.declaredLength) > maxResponseBytes)) {
        return TelvaneError::network("response too large (declared)");
    }
    const std::size_t count = response.receivedOverLimit ? response.receivedBytes : response.body.size();
    if (count > maxResponseBytes) {
        return TelvaneError::network("response too large (" + std::to_string(count) + " bytes)");
    }
    return std::nullopt;
}

std::string CatalogTransport::errorSummary(std::string_view body) {
    // Parse errors never throw, because the third argument turns exceptions off and gives a
    // discarded value instead.
    if (body.size() >= summaryBodyLimit) return "";
    const Json root = Json::parse(body, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return "";
    const auto error = root.find("error");
    if (error == root.end() || !error->is_object()) return "";

    // Only the first entry of error.errors is read for a reason.
    std::optional<std::string> reason;
    if (const auto errors = error->find("errors");
        errors != error->end() && errors->is_array() && !errors->empty() && errors->front().is_object()) {
        const auto& first = errors->front();
        if (const auto r = first.find("reason"); r != first.end() && r->is_string()) reason = r->get<std::string>();
    }
    std::optional<std::string> message;
    if (const auto m = error->find("message"); m != error->end() && m->is_string()) message = m->get<std::string>();

    std::string joined;
    // Reason and message are joined with ": ", skipping absent or empty parts, so a lone message
    // stands by itself.
    for (const auto& part : {reason, message}) {
        if (!part || part->empty()) continue;
        if (!joined.empty()) joined += ": ";
        joined += *part;
    }
    if (joined.empty()) return "";
    // The text goes through DataAPIKeyForm::masked before the cut to 200 code points. The leading
    // space separates it from the status text.
    return " " + text::codePointPrefix(DataAPIKeyForm::masked(joined), summaryLength);
}

// Walks the bytes one code point at a time and re-encodes each; nextCodePoint advances pos, so the
// loop ends once every byte is consumed.
std::string CatalogTransport::decodedUTF8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) text::appendUTF8(out, text::nextCodePoint(bytes, pos));
    return out;
}

}  // namespace telvane
