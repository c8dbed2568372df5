#include "TelvaneCore/Catalog/URLSession.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <linux/futex.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <curl/curl.h>

#include "TelvaneCore/Catalog/DataAPIKeyForm.h"
#include "TelvaneCore/Parsing/SiteJSON.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane {

std::string describe(const URLLoadingError& error) {
    std::string out = "URL loading failed (";
    out += textOf(error.code);
    out += ")";
    if (!error.description.empty()) {
        out += ": ";
        out += error.description;
    }
    return out;
}

namespace {

using SteadyClock = std::chrono::steady_clock;
using Outcome = std::expected<URLSession::Response, URLLoadingError>;

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// DNS answers and TLS sessions, shared by every handle of the process. The
// connection cache is not shared here: each session's one loop thread owns it.
class ProcessShare {
public:
    static CURLSH* handle() {
        static ProcessShare* share = new ProcessShare();  // lives for the process
        return share->share_;
    }

private:
    ProcessShare() {
        initialiseCurlOnce();
        share_ = curl_share_init();
        curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &ProcessShare::lock);
        curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &ProcessShare::unlock);
        curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }

    static std::mutex& mutexFor(void* self, curl_lock_data data) {
        auto* share = static_cast<ProcessShare*>(self);
        const auto index = static_cast<std::size_t>(data);
        return share->mutexes_[index < share->mutexes_.size() ? index : 0];
    }
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) { mutexFor(self, data).lock(); }
    static void unlock(CURL*, curl_lock_data data, void* self) { mutexFor(self, data).unlock(); }

    CURLSH* share_ = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> mutexes_;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

bool hasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

URLLoadingError loadingError(URLLoadingError::Code code, std::string_view detail) {
    return URLLoadingError{code, DataAPIKeyForm::masked(detail)};
}

URLLoadingError errorForCurlCode(CURLcode code, const char* buffer) {
    using C = URLLoadingError::Code;
    std::string detail = (buffer != nullptr && buffer[0] != '\0') ? std::string(buffer) : curl_easy_strerror(code);
    C mapped = C::unknown;
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: mapped = C::timedOut; break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: mapped = C::cannotFindHost; break;
        case CURLE_COULDNT_CONNECT: mapped = C::cannotConnectToHost; break;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS: mapped = C::secureConnectionFailed; break;
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM: mapped = C::networkConnectionLost; break;
        case CURLE_URL_MALFORMAT: mapped = C::badURL; break;
        // Our own address was checked before sending, so this is the server's
        // doing: an HTTP/0.9 reply or a redirect to another scheme.
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING: mapped = C::badServerResponse; break;
        case CURLE_TOO_MANY_REDIRECTS: mapped = C::tooManyRedirects; break;
        case CURLE_ABORTED_BY_CALLBACK: mapped = C::cancelled; break;
        default: break;
    }
    return loadingError(mapped, detail);
}

constexpr long readBufferBytes = 256L * 1024;

// A transfer's outcome, handed from the loop to the caller once: one futex
// wait and one wake when the caller is already waiting, no system call when
// it is not. (A promise adds a wake of its own to every answer; a lock and a
// condition add more when the waiter and the setter meet on them.)
class OutcomeSlot {
public:
    // The caller must keep the slot alive until this returns.
    void set(Outcome outcome) {
        outcome_ = std::move(outcome);
        if (state_.exchange(ready, std::memory_order_acq_rel) == waiting) futex(FUTEX_WAKE_PRIVATE, 1);
    }

    Outcome take() {
        std::uint32_t seen = empty;
        if (state_.compare_exchange_strong(seen, waiting, std::memory_order_acq_rel)) {
            while (state_.load(std::memory_order_acquire) != ready) futex(FUTEX_WAIT_PRIVATE, waiting);
        }
        return std::move(*outcome_);
    }

private:
    static constexpr std::uint32_t empty = 0;
    static constexpr std::uint32_t waiting = 1;
    static constexpr std::uint32_t ready = 2;

    void futex(int operation, std::uint32_t value) {
        ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&state_), operation, value, nullptr, nullptr, 0);
    }

    std::atomic<std::uint32_t> state_{empty};  // the futex word
    static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));
    std::optional<Outcome> outcome_;
};

long milliseconds(double seconds) {
    const double ms = std::clamp(seconds * 1000.0, 1.0, 1.0e9);
    return static_cast<long>(ms);
}

// The URL's scheme, host and port through libcurl's own parser, the one it
// follows redirects with.
std::optional<URLTarget> targetOfHandle(CURLU* handle) {
    std::optional<URLTarget> out;
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        const std::string s = text::lowercased(scheme);
        if ((s == "http" || s == "https") && host[0] != '\0') out = URLTarget{s, text::lowercased(host), port};
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
    return out;
}

}  // namespace

std::optional<URLTarget> URLTarget::of(std::string_view url) {
    CURLU* handle = curl_url();
    if (handle == nullptr) return std::nullopt;
    std::optional<URLTarget> out;
    if (curl_url_set(handle, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK) out = targetOfHandle(handle);
    curl_url_cleanup(handle);
    return out;
}

bool URLTarget::isUnder(std::string_view url, std::string_view origin) {
    while (origin.ends_with('/')) origin.remove_suffix(1);
    // The authority ends where the path, the query or the fragment begins.
    return !origin.empty() && url.starts_with(origin) &&
           (url.size() == origin.size() || std::string_view("/?#").find(url[origin.size()]) != std::string_view::npos);
}

std::optional<std::string> URLTarget::resolved(std::string_view base, std::string_view reference) {
    CURLU* handle = curl_url();
    if (handle == nullptr) return std::nullopt;
    std::optional<std::string> out;
    // With a base in the handle, a relative reference resolves against it.
    if (curl_url_set(handle, CURLUPART_URL, std::string(base).c_str(), 0) == CURLUE_OK &&
        curl_url_set(handle, CURLUPART_URL, std::string(reference).c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* url = nullptr;
        if (curl_url_get(handle, CURLUPART_URL, &url, 0) == CURLUE_OK) out = url;
        curl_free(url);
    }
    curl_url_cleanup(handle);
    return out;
}

RedirectRule RedirectRule::anywhere() {
    static const auto any = std::make_shared<const Check>([](const URLTarget&) { return true; });
    return RedirectRule(any);
}

bool RedirectRule::allows(const URLTarget& from, const URLTarget& to) const {
    if (!check_) return false;
    if (from.scheme == "https" && to.scheme != "https") return false;
    return (*check_)(to);
}

// A libcurl easy handle kept between requests: making one costs more than a
// small answer from a near server. Every option is reset before it is used
// again; only the header list built for it stays, for a request that sends
// the same headers.
struct EasyHandle {
    using Headers = std::vector<std::pair<std::string, std::string>>;

    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Headers headersSent;  // what `headers` was built from

    EasyHandle() : easy(curl_easy_init()) {}
    ~EasyHandle() {
        if (easy != nullptr) curl_easy_cleanup(easy);
        if (headers != nullptr) curl_slist_free_all(headers);
    }
    EasyHandle(const EasyHandle&) = delete;
    EasyHandle& operator=(const EasyHandle&) = delete;

    // Exactly the caller's headers: libcurl's own "Accept" and "Expect" go.
    curl_slist* headerList(const Headers& wanted) {
        if (headers != nullptr && wanted == headersSent) return headers;
        if (headers != nullptr) curl_slist_free_all(headers);
        headers = nullptr;
        headersSent = wanted;
        bool hasAccept = false;
        bool hasExpect = false;
        std::string line;
        for (const auto& [name, value] : wanted) {
            hasAccept = hasAccept || equalsIgnoringCase(name, "accept");
            hasExpect = hasExpect || equalsIgnoringCase(name, "expect");
            line.assign(name).append(": ").append(value);
            headers = curl_slist_append(headers, line.c_str());
        }
        if (!hasAccept) headers = curl_slist_append(headers, "Accept:");
        if (!hasExpect) headers = curl_slist_append(headers, "Expect:");
        return headers;
    }
};

// One request on its way through the loop. Everything but `cancelRequested`
// is touched by one thread at a time: the caller until it is handed over,
// then the loop thread, then the caller again once the outcome is set.
struct Transfer {
    std::string hostKey;
    std::size_t bodyLimit = URLSession::unlimited;
    RedirectRule redirects = RedirectRule::none();
    std::string currentURL;  // the address of the hop under way
    std::chrono::nanoseconds idleTimeout{};
    std::unique_ptr<EasyHandle> handle;
    CURL* easy = nullptr;  // the handle's
    URLSession::Response response;
    std::optional<std::int64_t> blockLength;
    std::optional<std::string> blockLocation;
    std::optional<std::string> blockRetryAfter;
    bool stoppedForSize = false;
    bool redirectRefused = false;
    SteadyClock::time_point lastActivity;
    curl_off_t lastDown = 0;
    curl_off_t lastUp = 0;
    std::atomic<bool> cancelRequested{false};
    OutcomeSlot result;
    std::array<char, CURL_ERROR_SIZE> errorBuffer{};

    void touch() { lastActivity = SteadyClock::now(); }

    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const std::size_t length = size * count;
        t->touch();
        std::string_view line(data, length);
        if (line.starts_with("HTTP/")) {
            t->blockLength.reset();
            t->blockLocation.reset();
            t->blockRetryAfter.reset();
            return length;
        }
        if (line == "\r\n" || line == "\n") return t->endOfHeaders() ? length : 0;
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) return length;
        const std::string_view name = line.substr(0, colon);
        const auto value = [&] { return text::trimmed(line.substr(colon + 1)); };
        if (equalsIgnoringCase(name, "content-length")) {
            const auto n = text::wholeNumber(value());
            t->blockLength = (n && *n >= 0) ? n : std::nullopt;
        } else if (equalsIgnoringCase(name, "location")) {
            t->blockLocation = value();
        } else if (equalsIgnoringCase(name, "retry-after")) {
            t->blockRetryAfter = value();
        }
        return length;
    }

    // False stops the transfer: a redirect the rule refuses, or a declared
    // length over the caller's limit.
    bool endOfHeaders() {
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        if (code >= 100 && code < 200) return true;
        if (code >= 300 && code < 400 && blockLocation && redirects.followsAny()) {
            if (mayFollow(*blockLocation)) return true;  // followed; its body is not ours
            redirectRefused = true;
            return false;
        }
        response.declaredLength = blockLength;
        response.retryAfter = blockRetryAfter;
        if (blockLength && static_cast<std::uint64_t>(*blockLength) > bodyLimit) {
            response.declaredOverLimit = true;
            stoppedForSize = true;
            return false;
        }
        // One allocation for the whole body instead of a copy at every
        // doubling, with the room a reader needs to parse it in place.
        if (blockLength) response.body.reserve(static_cast<std::size_t>(*blockLength) + sitejson::readingPadding);
        return true;
    }

    // Checked before libcurl takes the hop, with its own URL parser. A target
    // of another scheme is left to libcurl, whose redirect protocols refuse it.
    bool mayFollow(const std::string& location) {
        const auto next = URLTarget::resolved(currentURL, location);
        if (!next) return false;
        if (const auto scheme = urlScheme(*next); scheme && *scheme != "http" && *scheme != "https") return true;
        const auto to = URLTarget::of(*next);
        const auto from = URLTarget::of(currentURL);
        if (!to || !from || !redirects.allows(*from, *to)) return false;
        currentURL = *next;
        return true;
    }

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const std::size_t length = size * count;
        t->touch();
        t->response.receivedBytes += length;
        if (t->response.receivedBytes > t->bodyLimit) {
            // Stop at the first chunk past the limit instead of holding an
            // endless answer in memory.
            t->response.receivedOverLimit = true;
            t->stoppedForSize = true;
            std::string().swap(t->response.body);
            return 0;
        }
        t->response.body.append(data, length);
        return length;
    }

    static int onProgress(void* self, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
        auto* t = static_cast<Transfer*>(self);
        if (t->cancelRequested.load()) return 1;
        if (down != t->lastDown || up != t->lastUp) {
            t->lastDown = down;
            t->lastUp = up;
            t->touch();
        }
        return 0;
    }
};

// The loop is driven by socket events: libcurl names the sockets it waits
// on and when it next needs time, the loop polls them and hands over only the
// ones that are ready. Driven by curl_multi_perform instead, every turn would
// check each running transfer's socket with a system call of its own.
struct URLSession::Loop {
    explicit Loop(URLSession& owner) : owner(owner) {
        initialiseCurlOnce();
        multi = curl_multi_init();
        const auto perHost = static_cast<long>(owner.configuration_.maxConnectionsPerHost);
        curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, perHost);
        curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, perHost * 8);
        curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Loop::onSocket);
        curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Loop::onTimer);
        curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
        wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        thread = std::thread([this] { run(); });
    }

    ~Loop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake();
        thread.join();
        curl_multi_cleanup(multi);
        if (wakeFd >= 0) ::close(wakeFd);
    }

    // libcurl's wish for a socket: what to wait for, or nothing any more.
    static int onSocket(CURL*, curl_socket_t socket, int what, void* self, void*) {
        auto* loop = static_cast<Loop*>(self);
        if (what == CURL_POLL_REMOVE) {
            loop->watched.erase(socket);
        } else {
            short events = 0;
            if ((what & CURL_POLL_IN) != 0) events |= POLLIN;
            if ((what & CURL_POLL_OUT) != 0) events |= POLLOUT;
            loop->watched[socket] = events;
        }
        return 0;
    }

    // When libcurl next needs time without a socket event (none for a negative wait).
    static int onTimer(CURLM*, long waitMs, void* self) {
        auto* loop = static_cast<Loop*>(self);
        if (waitMs < 0) {
            loop->curlDue.reset();
        } else {
            loop->curlDue = SteadyClock::now() + std::chrono::milliseconds(waitMs);
        }
        return 0;
    }

    // Runs what libcurl asked time for, once that time has come.
    void runDueTimers() {
        if (!curlDue || *curlDue > SteadyClock::now()) return;
        curlDue.reset();
        int running = 0;
        curl_multi_socket_action(multi, CURL_SOCKET_TIMEOUT, 0, &running);
    }

    // Waits for a socket, a wake-up or `waitMs`, then hands libcurl the ready sockets.
    void waitAndAct(int waitMs) {
        std::vector<pollfd>& fds = pollList;
        fds.clear();
        fds.push_back(pollfd{wakeFd, POLLIN, 0});
        for (const auto& [socket, events] : watched) fds.push_back(pollfd{socket, events, 0});
        if (::poll(fds.data(), fds.size(), waitMs) <= 0) return;
        if ((fds[0].revents & POLLIN) != 0) {
            eventfd_t drained = 0;
            ::eventfd_read(wakeFd, &drained);
        }
        for (std::size_t i = 1; i < fds.size(); ++i) {
            const short ready = fds[i].revents;
            if (ready == 0) continue;
            int mask = 0;
            if ((ready & (POLLIN | POLLHUP)) != 0) mask |= CURL_CSELECT_IN;
            if ((ready & POLLOUT) != 0) mask |= CURL_CSELECT_OUT;
            if ((ready & (POLLERR | POLLNVAL)) != 0) mask |= CURL_CSELECT_ERR;
            int running = 0;
            curl_multi_socket_action(multi, fds[i].fd, mask, &running);
        }
    }

    void submit(std::shared_ptr<Transfer> transfer) {
        bool wakeLoop = false;
        {
            std::lock_guard lock(mutex);
            if (stopping) {
                transfer->result.set(std::unexpected(shutDownError()));
                return;
            }
            // A busy loop takes it on its next turn, and a host at its limit
            // only takes it when one of its transfers ends, which wakes the
            // loop anyway: a wake-up then costs two system calls for nothing.
            wakeLoop = polling && !saturatedHosts.contains(transfer->hostKey);
            incoming.push_back(std::move(transfer));
        }
        if (wakeLoop) wake();
    }

    void wake() const { ::eventfd_write(wakeFd, 1); }

    // A handle with every option at its default: an idle one, else a new one.
    std::unique_ptr<EasyHandle> takeHandle() {
        std::unique_ptr<EasyHandle> handle;
        {
            std::lock_guard lock(idleMutex);
            if (!idle.empty()) {
                handle = std::move(idle.back());
                idle.pop_back();
            }
        }
        if (handle) {
            curl_easy_reset(handle->easy);
            return handle;
        }
        handle = std::make_unique<EasyHandle>();
        return handle->easy != nullptr ? std::move(handle) : nullptr;
    }

    // Only a handle no multi handle holds any more.
    void keepHandle(std::unique_ptr<EasyHandle> handle) {
        if (!handle) return;
        std::lock_guard lock(idleMutex);
        if (idle.size() < idleHandlesKept) idle.push_back(std::move(handle));
    }

    static URLLoadingError shutDownError() {
        return URLLoadingError{URLLoadingError::Code::cancelled, "the session was shut down"};
    }
    static URLLoadingError cancelledError() {
        return URLLoadingError{URLLoadingError::Code::cancelled, "the request was cancelled"};
    }

    void run() {
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                for (auto& t : incoming) waiting[t->hostKey].push_back(std::move(t));
                incoming.clear();
            }
            dropCancelledWaiting();
            admit();
            runDueTimers();
            collectFinished();
            enforceCancelAndIdle();
            if (canAdmit()) continue;
            const int waitMs = static_cast<int>(nextWaitMs());
            {
                std::lock_guard lock(mutex);
                if (stopping || !incoming.empty()) continue;
                saturatedHosts.clear();
                for (const auto& [key, count] : activeByHost) {
                    if (count >= owner.configuration_.maxConnectionsPerHost) saturatedHosts.insert(key);
                }
                polling = true;
            }
            waitAndAct(waitMs);
            std::lock_guard lock(mutex);
            polling = false;
        }
        for (auto& t : incoming) t->result.set(std::unexpected(shutDownError()));
        for (auto& [key, queue] : waiting) {
            for (auto& t : queue) t->result.set(std::unexpected(shutDownError()));
        }
        while (!active.empty()) finish(active.begin()->second, std::unexpected(shutDownError()));
    }

    void dropCancelledWaiting() {
        for (auto& [key, queue] : waiting) {
            std::erase_if(queue, [](const std::shared_ptr<Transfer>& t) {
                if (!t->cancelRequested.load()) return false;
                t->result.set(std::unexpected(cancelledError()));
                return true;
            });
        }
    }

    bool canAdmit() const {
        for (const auto& [key, queue] : waiting) {
            if (!queue.empty() && activeCount(key) < owner.configuration_.maxConnectionsPerHost) return true;
        }
        return false;
    }

    std::size_t activeCount(const std::string& key) const {
        const auto it = activeByHost.find(key);
        return it == activeByHost.end() ? 0 : it->second;
    }

    void admit() {
        for (auto it = waiting.begin(); it != waiting.end();) {
            auto& queue = it->second;
            while (!queue.empty() && activeCount(it->first) < owner.configuration_.maxConnectionsPerHost) {
                auto t = std::move(queue.front());
                queue.pop_front();
                // The clocks start with the slot, not while waiting for one.
                curl_easy_setopt(t->easy, CURLOPT_TIMEOUT_MS, milliseconds(owner.configuration_.resourceTimeout));
                t->touch();
                if (curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                    t->result.set(std::unexpected(loadingError(URLLoadingError::Code::unknown, "not started")));
                    continue;
                }
                ++activeByHost[it->first];
                active.emplace(t->easy, std::move(t));
            }
            it = queue.empty() ? waiting.erase(it) : std::next(it);
        }
    }

    void collectFinished() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            const auto it = active.find(message->easy_handle);
            if (it == active.end()) continue;
            auto t = it->second;
            const CURLcode code = message->data.result;
            finish(t, outcomeOf(*t, code));
        }
    }

    static Outcome outcomeOf(Transfer& t, CURLcode code) {
        if (t.cancelRequested.load()) return std::unexpected(cancelledError());
        if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && (t.stoppedForSize || t.redirectRefused))) {
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.response.statusCode);
            if (t.response.statusCode == 0) {
                return std::unexpected(loadingError(URLLoadingError::Code::badServerResponse, "no HTTP answer"));
            }
            return std::move(t.response);
        }
        return std::unexpected(errorForCurlCode(code, t.errorBuffer.data()));
    }

    void enforceCancelAndIdle() {
        const auto now = SteadyClock::now();
        std::vector<std::pair<std::shared_ptr<Transfer>, URLLoadingError>> ended;
        for (const auto& [easy, t] : active) {
            if (t->cancelRequested.load()) {
                ended.emplace_back(t, cancelledError());
            } else if (now - t->lastActivity > t->idleTimeout) {
                ended.emplace_back(t,
                                   URLLoadingError{URLLoadingError::Code::timedOut, "no answer within the time-out"});
            }
        }
        for (auto& [t, error] : ended) finish(t, std::unexpected(std::move(error)));
    }

    long nextWaitMs() const {
        long wait = 1000;
        const auto now = SteadyClock::now();
        if (curlDue) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*curlDue - now);
            wait = std::min(wait, static_cast<long>(std::max<std::int64_t>(left.count(), 0)));
        }
        for (const auto& [easy, t] : active) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(t->lastActivity + t->idleTimeout - now);
            wait = std::min(wait, static_cast<long>(std::max<std::int64_t>(left.count() + 1, 0)));
        }
        return wait;
    }

    // By value: `active` may hold the last other copy.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    void finish(std::shared_ptr<Transfer> t, Outcome outcome) {
        curl_multi_remove_handle(multi, t->easy);
        long connects = 0;
        if (curl_easy_getinfo(t->easy, CURLINFO_NUM_CONNECTS, &connects) == CURLE_OK && connects > 0) {
            owner.connectionsOpened_ += static_cast<std::uint64_t>(connects);
        }
        if (auto it = activeByHost.find(t->hostKey); it != activeByHost.end() && --it->second == 0) {
            activeByHost.erase(it);
        }
        active.erase(t->easy);
        t->result.set(std::move(outcome));
    }

    // As many as run at once in a busy process: more would only hold memory.
    static constexpr std::size_t idleHandlesKept = 16;

    URLSession& owner;
    CURLM* multi = nullptr;
    std::thread thread;
    std::mutex idleMutex;
    std::vector<std::unique_ptr<EasyHandle>> idle;  // guarded by idleMutex
    std::mutex mutex;
    bool stopping = false;
    std::deque<std::shared_ptr<Transfer>> incoming;
    // While the loop waits for its sockets: set, with the hosts whose
    // every connection slot was taken when it began to wait.
    bool polling = false;
    std::set<std::string> saturatedHosts;
    // Loop thread only.
    std::map<std::string, std::deque<std::shared_ptr<Transfer>>> waiting;
    std::map<std::string, std::size_t> activeByHost;
    std::map<CURL*, std::shared_ptr<Transfer>> active;
    std::map<curl_socket_t, short> watched;          // the poll events libcurl waits for
    std::optional<SteadyClock::time_point> curlDue;  // libcurl's next timer
    int wakeFd = -1;                                 // written to end the loop's wait early
    std::vector<pollfd> pollList;                    // kept between waits
};

URLSession::URLSession(Configuration configuration) : configuration_(configuration) {
    if (configuration_.maxConnectionsPerHost == 0) configuration_.maxConnectionsPerHost = 1;
    loop_ = std::make_unique<Loop>(*this);
}

URLSession::~URLSession() = default;

std::shared_ptr<URLSession> URLSession::shared() {
    static const std::shared_ptr<URLSession> session = std::make_shared<URLSession>();
    return session;
}

std::expected<URLSession::Response, URLLoadingError> URLSession::load(const URLRequest& request, std::stop_token stop,
                                                                      std::size_t bodyLimit, RedirectRule redirects) {
    if (stop.stop_requested()) return std::unexpected(Loop::cancelledError());
    const auto target = URLTarget::of(request.url);
    if (!target) return std::unexpected(loadingError(URLLoadingError::Code::badURL, "not an http or https address"));
    return load(request, *target, std::move(stop), bodyLimit, std::move(redirects));
}

std::expected<URLSession::Response, URLLoadingError> URLSession::load(const URLRequest& request,
                                                                      const URLTarget& target, std::stop_token stop,
                                                                      std::size_t bodyLimit, RedirectRule redirects) {
    using C = URLLoadingError::Code;
    if (stop.stop_requested()) return std::unexpected(Loop::cancelledError());
    for (const auto& [name, value] : request.headers) {
        if (name.empty() || hasLineBreak(name) || hasLineBreak(value) || name.find(':') != std::string::npos) {
            return std::unexpected(loadingError(C::badURL, "a header with a line break or no name"));
        }
    }

    auto t = std::make_shared<Transfer>();
    t->hostKey = target.key();
    t->bodyLimit = bodyLimit;
    t->currentURL = request.url;
    const bool follows = redirects.followsAny();
    t->redirects = std::move(redirects);
    const double idle = std::min(request.timeoutSeconds > 0 ? request.timeoutSeconds : configuration_.requestTimeout,
                                 configuration_.requestTimeout);
    t->idleTimeout = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(idle));
    t->handle = loop_->takeHandle();
    if (!t->handle) return std::unexpected(loadingError(C::unknown, "no transfer handle"));
    t->easy = t->handle->easy;

    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, follows ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SHARE, ProcessShare::handle());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(idle));
    if (configuration_.lowSpeedLimit > 0 && configuration_.lowSpeedTime > 0) {
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(configuration_.lowSpeedLimit));
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::ceil(configuration_.lowSpeedTime)));
    }
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer.data());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    // A site answer of tens of kilobytes in one read instead of a read, a
    // readiness check and a callback for every 16 KB.
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, readBufferBytes);

    if (request.method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        if (request.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        // Read in place: the request outlives the transfer, which ends before this call returns.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.body.c_str());
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->handle->headerList(request.headers));

    loop_->submit(t);
    Outcome outcome;
    {
        std::stop_callback onStop(stop, [this, t] {
            t->cancelRequested.store(true);
            loop_->wake();
        });
        outcome = t->result.take();
    }
    // The loop let go of the handle before it set the outcome.
    loop_->keepHandle(std::move(t->handle));
    return outcome;
}

}  // namespace telvane
