#pragma once

// A stand-in for the site on 127.0.0.1, for tests and benchmarks: nothing
// reaches the internet. `LoopbackSite` is an HTTP server (cpp-httplib) that
// records every request it receives; `RawLoopbackServer` writes scripted
// bytes on a bare socket, for answers no well-behaved server gives (a reset,
// a body shorter than its declared length).

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <httplib.h>

namespace telvane::test {

// One request as the server saw it.
struct ReceivedRequest {
    std::string method;
    std::string path;
    std::string query;                                // the target's text after "?", as sent
    std::multimap<std::string, std::string> headers;  // names lower-cased
    std::string body;
    int remotePort = -1;

    bool hasHeader(std::string_view name) const { return headers.count(std::string(name)) > 0; }
    std::string header(std::string_view name) const {
        const auto it = headers.find(std::string(name));
        return it == headers.end() ? std::string() : it->second;
    }
};

class LoopbackSite {
public:
    LoopbackSite() {
        server_.set_keep_alive_max_count(1000000);
        // As the site's own servers do: without it a small header write and
        // the client's delayed acknowledgement cost 40 ms an answer.
        server_.set_socket_options([](socket_t sock) {
            httplib::default_socket_options(sock);
            int yes = 1;
            ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        });
        server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            record(req);
            return httplib::Server::HandlerResponse::Unhandled;
        });
        // The body is read after routing starts; it is filled in here, before
        // the answer goes out.
        server_.set_post_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard lock(mutex_);
            if (const auto it = pendingBodies_.find(&req); it != pendingBodies_.end()) {
                requests_[it->second].body = req.body;
                pendingBodies_.erase(it);
            }
        });
    }
    ~LoopbackSite() { stop(); }
    LoopbackSite(const LoopbackSite&) = delete;
    LoopbackSite& operator=(const LoopbackSite&) = delete;

    // Register handlers here before start().
    httplib::Server& server() { return server_; }

    void start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) std::abort();
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stopped_.notify_all();
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }

    int port() const { return port_; }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

    std::vector<ReceivedRequest> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::size_t requestCount() const {
        std::lock_guard lock(mutex_);
        return requests_.size();
    }
    // Connections the server accepted, told apart by the client's port.
    std::size_t connectionCount() const {
        std::lock_guard lock(mutex_);
        return ports_.size();
    }

    // For handlers that hold an answer back: waits until the server stops or
    // the time has passed; false once stopping.
    bool pause(std::chrono::milliseconds duration) const {
        std::unique_lock lock(mutex_);
        return !stopped_.wait_for(lock, duration, [this] { return stopping_; });
    }

private:
    void record(const httplib::Request& req) {
        ReceivedRequest r;
        r.method = req.method;
        r.path = req.path;
        if (const auto q = req.target.find('?'); q != std::string::npos) r.query = req.target.substr(q + 1);
        for (const auto& [name, value] : req.headers) {
            std::string lower = name;
            for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            r.headers.emplace(std::move(lower), value);
        }
        r.remotePort = req.remote_port;
        std::lock_guard lock(mutex_);
        ports_.insert(req.remote_port);
        pendingBodies_[&req] = requests_.size();
        requests_.push_back(std::move(r));
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    mutable std::condition_variable stopped_;
    bool stopping_ = false;
    std::vector<ReceivedRequest> requests_;
    std::set<int> ports_;
    std::map<const httplib::Request*, std::size_t> pendingBodies_;
};

// Accepts connections and hands each, after reading the request head, to a
// script that writes what it likes on the socket.
class RawLoopbackServer {
public:
    using Script = std::function<void(RawLoopbackServer& server, int fd)>;

    explicit RawLoopbackServer(Script script) : script_(std::move(script)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) std::abort();
        if (::listen(listener_, 64) != 0) std::abort();
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~RawLoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stopped_.notify_all();
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        acceptor_.join();
        for (auto& t : connections_) t.join();
    }
    RawLoopbackServer(const RawLoopbackServer&) = delete;
    RawLoopbackServer& operator=(const RawLoopbackServer&) = delete;

    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int accepted() const { return accepted_.load(); }

    // Writes everything; false when the peer has gone.
    static bool send(int fd, std::string_view bytes) {
        while (!bytes.empty()) {
            const auto n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    // Closes with a TCP reset instead of an orderly end.
    static void reset(int fd) {
        linger hard{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    }

    bool pause(std::chrono::milliseconds duration) {
        std::unique_lock lock(mutex_);
        return !stopped_.wait_for(lock, duration, [this] { return stopping_; });
    }

private:
    void acceptLoop() {
        for (;;) {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            ++accepted_;
            std::lock_guard lock(mutex_);
            if (stopping_) {
                ::close(fd);
                return;
            }
            connections_.emplace_back([this, fd] {
                readHead(fd);
                script_(*this, fd);
                ::close(fd);
            });
        }
    }

    static void readHead(int fd) {
        timeval wait{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            const auto n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            head.append(buffer, static_cast<std::size_t>(n));
        }
    }

    Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> accepted_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::vector<std::thread> connections_;
};

}  // namespace telvane::test
