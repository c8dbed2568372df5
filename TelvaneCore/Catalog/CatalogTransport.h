#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "TelvaneCore/Catalog/RetryAfterLatch.h"
#include "TelvaneCore/Catalog/URLSession.h"
#include "TelvaneCore/Site/SiteOrigin.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/Json.h"
#include "TelvaneCore/Support/TelvaneError.h"
#include "TelvaneCore/Support/URLRequest.h"

namespace telvane {

// A failed site request: either no answer at all (a URL-loading error, passed
// on as it came) or an answer the transport refused (`TelvaneError.network`).
struct RequestError {
    std::variant<URLLoadingError, TelvaneError> value;

    RequestError(URLLoadingError e) : value(std::move(e)) {}  // NOLINT: implicit by design
    RequestError(TelvaneError e) : value(std::move(e)) {}     // NOLINT: implicit by design

    bool isURLLoading() const { return std::holds_alternative<URLLoadingError>(value); }
    const URLLoadingError* urlLoading() const { return std::get_if<URLLoadingError>(&value); }
    const TelvaneError* telvane() const { return std::get_if<TelvaneError>(&value); }

    bool operator==(const RequestError&) const = default;
};

std::string describe(const RequestError& error);

template <class T>
using RequestResult = std::expected<T, RequestError>;

// The failures met by the requests this thread sends while the log lives,
// and the answers that were not the site's at all, so a caller can say why
// the site could not be read where the catalog's answer only says that it
// could not. Logs nest; the innermost one takes the notes.
class RequestFailureLog {
public:
    RequestFailureLog();
    ~RequestFailureLog();
    RequestFailureLog(const RequestFailureLog&) = delete;
    RequestFailureLog& operator=(const RequestFailureLog&) = delete;

    const std::vector<RequestError>& failures() const { return failures_; }

    // Called for every failed request and every answer that could not be
    // read at all; nothing without a log.
    static void note(const RequestError& error);

private:
    std::vector<RequestError> failures_;
    RequestFailureLog* outer_;
};

// Paths and queries of the internal-API endpoints on the site's web origin.
namespace InnertubeEndpoint {
inline constexpr std::string_view resolveURL = "/youtubei/v1/navigation/resolve_url";
inline constexpr std::string_view browse = "/youtubei/v1/browse?prettyPrint=false";
inline constexpr std::string_view player = "/youtubei/v1/player";
inline constexpr std::string_view next = "/youtubei/v1/next?prettyPrint=false";
inline constexpr std::string_view search = "/youtubei/v1/search?prettyPrint=false";
inline constexpr std::string_view updatedMetadata = "/youtubei/v1/updated_metadata?prettyPrint=false";
}  // namespace InnertubeEndpoint

// The two `client` objects every internal-API body carries under "context".
namespace InnertubeClient {
const Json& web();
const Json& webUS();
// {"context": {"client": client}}, ready for the caller's own keys.
Json body(const Json& client);
}  // namespace InnertubeClient

// How the catalog talks to the site and the Data API: the two request
// builders, the two senders, the size guard and the error summary. Redirects
// stay on the site's own hosts (a stand-in site's own origins), never from
// https to http; a Data API request follows none. A host that answered 429
// gets nothing more until the time it gave. A value: copies share the
// session and the holds.
class CatalogTransport {
public:
    static constexpr std::size_t maxResponseBytes = 4194304;
    static constexpr double pageTimeout = 20;
    static constexpr std::string_view acceptLanguage = "en-US,en;q=0.9";
    static constexpr std::string_view consentCookie = "CONSENT=YES+; SOCS=CAI";

    // No session: the process's shared one. The clock times the holds.
    explicit CatalogTransport(SiteOrigins origins = SiteOrigins::standard(),
                              std::shared_ptr<URLSession> session = nullptr, Clock clock = &Date::now);

    const SiteOrigins& origins() const { return origins_; }
    const std::shared_ptr<URLSession>& session() const { return session_; }
    const std::shared_ptr<RetryAfterLatch>& holds() const { return holds_; }

    // The redirects a request to `url` may follow.
    RedirectRule redirectRule(std::string_view url) const;

    // An endpoint (or any path) on the site's web origin.
    std::string siteURL(std::string_view pathAndQuery) const;
    // A picture address the site named (an avatar) as this transport fetches
    // it: unchanged with the real origins, otherwise at the image origin, so
    // a client pointed at a stand-in site asks nothing of the real one.
    std::string mediaURL(std::string_view absolute) const;

    // The POST of an internal-API call; none when the body is not an object
    // or holds what JSON cannot carry (a non-finite number, invalid UTF-8).
    [[nodiscard]] std::optional<URLRequest> jsonRequest(std::string url, const Json& body) const;
    URLRequest pageRequest(std::string url, double timeout) const;

    [[nodiscard]] RequestResult<std::string> postJSON(std::string url, const Json& body,
                                                      std::stop_token stop = {}) const;
    [[nodiscard]] RequestResult<std::string> get(std::string url, double timeout, std::stop_token stop = {}) const;
    // A page as text: invalid UTF-8 becomes U+FFFD, never an error.
    [[nodiscard]] RequestResult<std::string> getText(std::string url, std::stop_token stop = {}) const;

    // "response too large (declared)" / "response too large (N bytes)".
    [[nodiscard]] static std::optional<TelvaneError> checkResponseSize(const URLSession::Response& response);
    // "" or " reason: message" of a Data API error body, keys masked.
    static std::string errorSummary(std::string_view body);
    // Invalid sequences replaced by U+FFFD.
    static std::string decodedUTF8(std::string_view bytes);

private:
    [[nodiscard]] RequestResult<std::string> send(const URLRequest& request, bool appendSummary,
                                                  std::stop_token stop) const;
    // The origins' targets are read once: every request of a tick goes to one of them.
    [[nodiscard]] std::optional<URLTarget> targetOf(std::string_view url) const;

    SiteOrigins origins_;
    std::shared_ptr<URLSession> session_;
    std::shared_ptr<RetryAfterLatch> holds_;
    Clock clock_;
    RedirectRule siteRedirects_;  // worked out once: every request of the site takes it
    std::vector<std::pair<std::string, URLTarget>> originTargets_;
};

}  // namespace telvane
