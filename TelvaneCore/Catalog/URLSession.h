#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>

#include "TelvaneCore/Support/EnumText.h"
#include "TelvaneCore/Support/URLRequest.h"

namespace telvane {

// A request that got no HTTP answer: no connection, a time-out, a cancelled
// or superseded request, a TLS failure, a dropped connection. Never a
// TelvaneError: callers tell "no answer" from "a bad answer" by the type.
struct URLLoadingError {
    enum class Code {
        cancelled,
        timedOut,
        cannotFindHost,
        cannotConnectToHost,
        networkConnectionLost,
        secureConnectionFailed,
        badURL,
        badServerResponse,
        tooManyRedirects,
        unknown,
    };

    Code code = Code::unknown;
    std::string description;  // never carries the request's address

    bool operator==(const URLLoadingError&) const = default;
};

template <>
struct EnumText<URLLoadingError::Code> {
    using C = URLLoadingError::Code;
    static constexpr std::array<std::pair<C, std::string_view>, 10> names{{
        {C::cancelled, "cancelled"},
        {C::timedOut, "timedOut"},
        {C::cannotFindHost, "cannotFindHost"},
        {C::cannotConnectToHost, "cannotConnectToHost"},
        {C::networkConnectionLost, "networkConnectionLost"},
        {C::secureConnectionFailed, "secureConnectionFailed"},
        {C::badURL, "badURL"},
        {C::badServerResponse, "badServerResponse"},
        {C::tooManyRedirects, "tooManyRedirects"},
        {C::unknown, "unknown"},
    }};
};

// "URL loading failed (timedOut): …"
std::string describe(const URLLoadingError& error);

// The scheme, host and port an http or https address reaches.
struct URLTarget {
    std::string scheme;  // "http" or "https"
    std::string host;    // lower-cased
    std::string port;    // the scheme's default when the address names none

    // "scheme://host:port": the unit of the connection limit.
    std::string key() const { return scheme + "://" + host + ":" + port; }

    // None unless `url` is an absolute http or https address with a host.
    [[nodiscard]] static std::optional<URLTarget> of(std::string_view url);
    // Whether `url` lies under `origin` ("scheme://authority", a trailing
    // slash allowed), so that its target is the origin's without parsing it.
    [[nodiscard]] static bool isUnder(std::string_view url, std::string_view origin);
    // `reference` (a Location header's value) resolved against `base`, as
    // libcurl resolves it when it follows; none when it does not resolve.
    [[nodiscard]] static std::optional<std::string> resolved(std::string_view base, std::string_view reference);

    bool operator==(const URLTarget&) const = default;
};

// Which redirects a request follows. Every hop is checked before it is taken;
// a hop the rule refuses ends the request with the redirect as its answer.
// Whatever the rule, no hop goes from https to plain http. Copies share the check.
class RedirectRule {
public:
    using Check = std::function<bool(const URLTarget& to)>;

    // Any http or https address.
    static RedirectRule anywhere();
    // None: a redirect is the answer.
    static RedirectRule none() { return RedirectRule(nullptr); }
    // Only addresses `check` accepts.
    static RedirectRule onlyTo(Check check) {
        return RedirectRule(check ? std::make_shared<const Check>(std::move(check)) : nullptr);
    }

    bool followsAny() const { return static_cast<bool>(check_); }
    bool allows(const URLTarget& from, const URLTarget& to) const;

private:
    explicit RedirectRule(std::shared_ptr<const Check> check) : check_(std::move(check)) {}

    std::shared_ptr<const Check> check_;
};

// How long a session waits and how widely it connects.
struct URLSessionConfiguration {
    // The longest wait for a connection or for the next bytes; a request's
    // own shorter time-out wins.
    double requestTimeout = 20;
    // The longest a whole transfer may take once it has a connection slot.
    double resourceTimeout = 60;
    // Transfers to one scheme, host and port at a time; the rest wait in
    // order without their clocks running.
    std::size_t maxConnectionsPerHost = 4;
    // A transfer slower than this many bytes a second over the whole of
    // lowSpeedTime (whole seconds) ends as timed out: a body dripping a byte
    // at a time never trips the wait for the next bytes.
    std::size_t lowSpeedLimit = 1024;
    double lowSpeedTime = 20;
};

// The process's HTTP client over libcurl. One thread drives one multi handle
// for every transfer of the session, so connections are reused across all
// callers without sharing a connection cache between threads (which libcurl
// does not support). DNS answers and TLS sessions are shared process-wide.
// No cookies, no cache; redirects are followed as each request's rule allows.
class URLSession {
public:
    using Configuration = URLSessionConfiguration;

    static constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();

    // An HTTP answer. A body over the caller's limit stops the transfer early:
    // at the headers when the declared length is over it, else at the first
    // bytes past it; the body is then left empty.
    struct Response {
        long statusCode = 0;
        std::optional<std::int64_t> declaredLength;
        std::string body;
        std::size_t receivedBytes = 0;
        bool declaredOverLimit = false;
        bool receivedOverLimit = false;
        std::optional<std::string> retryAfter;  // the answer's Retry-After, as sent
    };

    explicit URLSession(Configuration configuration = {});
    ~URLSession();
    URLSession(const URLSession&) = delete;
    URLSession& operator=(const URLSession&) = delete;

    // The session every catalog uses unless given another; built on first use.
    static std::shared_ptr<URLSession> shared();

    const Configuration& configuration() const { return configuration_; }

    // Blocks until the answer is in, the transfer fails, or `stop` is
    // requested (then `cancelled`, promptly). Safe from any number of threads.
    [[nodiscard]] std::expected<Response, URLLoadingError> load(const URLRequest& request, std::stop_token stop = {},
                                                                std::size_t bodyLimit = unlimited,
                                                                RedirectRule redirects = RedirectRule::anywhere());
    // The same for a caller that has read the request's target already
    // (`target` is URLTarget::of(request.url)).
    [[nodiscard]] std::expected<Response, URLLoadingError> load(const URLRequest& request, const URLTarget& target,
                                                                std::stop_token stop, std::size_t bodyLimit,
                                                                RedirectRule redirects);

    // New connections opened so far (for measurements and tests).
    std::uint64_t connectionsOpened() const { return connectionsOpened_.load(); }

private:
    struct Loop;

    Configuration configuration_;
    std::atomic<std::uint64_t> connectionsOpened_{0};
    std::unique_ptr<Loop> loop_;
};

}  // namespace telvane
