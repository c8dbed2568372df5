#pragma once

// The real web engine against pages of the test's own on the loopback: one
// EngineWebView, the messages it delivers, and waits that end on events.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "LoopbackSite.h"
#include "ScriptAnswer.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Web/Engine/EngineWebView.h"

namespace telvane::test {

// The temporary folder that XDG_DATA_HOME ("data") and XDG_CACHE_HOME
// ("cache") point into for the whole run.
const std::filesystem::path& pinnedUserFolders();

// Runs the event loop until `done` holds (checked each time the loop has
// nothing left to do) or the deadline passes; false on the deadline.
inline bool waitFor(const std::function<bool()>& done, int deadlineMs = 20000) {
    if (done()) return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (done()) loop.quit();
    });
    deadline.start(deadlineMs);
    loop.exec();
    return done();
}

// A loopback site answering pages by path; pages may be set while it runs.
class PageSite {
public:
    PageSite(std::initializer_list<std::pair<const std::string, std::string>> pages = {}) : pages_(pages) {
        site_.server().Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            // A connection the engine kept open would hold the server's stop
            // until its keep-alive time ran out.
            res.set_header("Connection", "close");
            std::lock_guard lock(mutex_);
            const auto it = pages_.find(req.path);
            if (it == pages_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, req.path.ends_with(".js") ? "text/javascript" : "text/html");
        });
        site_.start();
    }
    void set(const std::string& path, std::string page) {
        std::lock_guard lock(mutex_);
        pages_[path] = std::move(page);
    }
    QUrl url(const std::string& path) const { return QUrl(toQString(site_.origin() + path)); }
    std::string origin() const { return site_.origin(); }
    std::vector<ReceivedRequest> requests() const { return site_.requests(); }
    bool received(const std::string& path) const {
        for (const auto& r : site_.requests()) {
            if (r.path == path) return true;
        }
        return false;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> pages_;
    LoopbackSite site_;
};

// A port on the loopback that refuses connections while the object lives:
// bound, never listening.
class RefusingPort {
public:
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) std::abort();
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// One engine view collecting what its "log" handler receives.
struct WebRig {
    std::unique_ptr<EngineWebView> view = std::make_unique<EngineWebView>();
    std::vector<WebMessage> messages;
    std::vector<WebLoadError> finished;

    WebRig() {
        view->addMessageHandler(QStringLiteral("log"), [this](const WebMessage& m) { messages.push_back(m); });
        QObject::connect(view.get(), &WebView::loadFinished, view.get(),
                         [this](bool, const WebLoadError& error) { finished.push_back(error); });
    }

    // Loads and waits for the load to end; true when it ended.
    bool load(const QUrl& url) {
        const std::size_t before = finished.size();
        view->load(url);
        return waitFor([&] { return finished.size() > before; });
    }

    // The texts posted so far, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& m : messages) out.push_back(m.body.is_string() ? m.body.get<std::string>() : m.body.dump());
        return out;
    }
    // Every post the page made so far, each once: delivered, or in the
    // page's tally (replaced by a later report, dropped, refused).
    std::int64_t accounted() const {
        const PageMessageTally& tally = view->messageIntake().tally();
        return static_cast<std::int64_t>(messages.size()) + tally.coalesced + tally.dropped + tally.refused;
    }
    bool posted(const std::string& text) const {
        for (const auto& t : texts()) {
            if (t == text) return true;
        }
        return false;
    }

    // A script's answer; a page that writes much (a console flood) takes a
    // while on a busy machine.
    WebScriptResult run(const QString& script) {
        return scriptAnswer(*view, script, [](const std::function<bool()>& done) { return waitFor(done, 60000); })
            .value_or(WebScriptResult{});
    }
};

}  // namespace telvane::test
