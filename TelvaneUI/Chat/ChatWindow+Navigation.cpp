// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <array>
#include <string_view>
#include <utility>

#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneUI/Chat/ChatWindow.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

constexpr std::array<std::pair<WebLoadError::Domain, std::string_view>, 8> chatLoadErrorDomains{{
    {WebLoadError::Domain::none, "no"},
    {WebLoadError::Domain::internal, "internal"},
    {WebLoadError::Domain::connection, "connection"},
    {WebLoadError::Domain::certificate, "certificate"},
    {WebLoadError::Domain::http, "HTTP"},
    {WebLoadError::Domain::ftp, "FTP"},
    {WebLoadError::Domain::dns, "DNS"},
    {WebLoadError::Domain::httpStatusCode, "HTTP status"},
}};

std::string chatLoadErrorText(const WebLoadError& error) {
    std::string_view domain = "unknown";
    for (const auto& [d, name] : chatLoadErrorDomains) {
        if (d == error.domain) domain = name;
    }
    if (error.domain == WebLoadError::Domain::httpStatusCode) return fmt::format("HTTP status {}", error.code);
    if (error.code == WebLoadError::timedOutCode) return "the request timed out";
    return fmt::format("{} error {}", domain, error.code);
}

// A load the view or the page stopped (a reload, another navigation, a
// refused one) is no failure of the chat.
bool chatLoadWasStopped(const WebLoadError& error) { return error.stopped || error.code == WebLoadError::abortedCode; }

// A failure to reach the server (no name, no connection, no trust, no
// answer in time) comes before the page began; any other after it.
bool chatLoadHadBegun(const WebLoadError& error) {
    switch (error.domain) {
        case WebLoadError::Domain::connection:
        case WebLoadError::Domain::dns:
        case WebLoadError::Domain::certificate: return false;
        default: return true;
    }
}

struct ChatAddress {
    std::string host;
    std::string full;
};

ChatAddress chatAddressOf(const QUrl& url, std::string_view none) {
    if (url.isEmpty()) return {std::string(none), std::string(none)};
    const QString host = url.host();
    return {host.isEmpty() ? std::string(none) : toStdString(host), toStdString(url.toString())};
}

}  // namespace

bool ChatWindow::decidePolicy(const WebView* view, const WebNavigationRequest& request) {
    if (request.url.isEmpty()) return false;
    const std::string url = toStdString(request.url.toString());
    // The engine asks for a new window as a navigation of its own; the chat
    // never opens one, and a link meant for one goes to the browser.
    if (request.type == WebNavigationType::newWindow) {
        openChatLink(url);
        return false;
    }
    std::optional<std::string> mainDocument;
    if (request.mainFrame) {
        mainDocument = url;
    } else if (view && !view->url().isEmpty()) {
        mainDocument = toStdString(view->url().toString());
    }
    bool allowed = false;
    if (mode == PipChatDock::Mode::comments) {
        // The comments page is loaded as text without an address: the engine
        // names such a document with a data address, never a link's target.
        const QString scheme = request.url.scheme().toLower();
        allowed = scheme == u"about" || (scheme == u"data" && request.type != WebNavigationType::link);
    } else {
        allowed = site.allowsLiveChatNavigation(url, mainDocument, request.mainFrame);
    }
    if (allowed) return true;
    const QString host = request.url.host();
    TelLog::chat().notice("chat drawer refused {} {} in {} mode", host.isEmpty() ? "?" : toStdString(host),
                          privateValue(url), modeName(mode));
    if (request.type == WebNavigationType::link) openChatLink(url);
    return false;
}

void ChatWindow::openChatLink(const std::string& url) {
    const auto safe = YouTubeURL::sanitizeChatExternalURL(url);
    if (!safe) return;
    if (userJustActed && userJustActed()) {
        if (opener) opener(*safe);
        return;
    }
    const QString host = QUrl(toQString(*safe)).host();
    TelLog::chat().notice("chat link activation with no click or key press behind it was not opened: {}",
                          host.isEmpty() ? "?" : toStdString(host));
}

void ChatWindow::didFinish(const WebView* view) {
    if (!view || view != web.get()) return;
    resetFirstLoadRetry();
    pageLanded();
    const QUrl current = view->url();
    const auto address = chatAddressOf(current, "-");
    TelLog::chat().info("chat drawer loaded {} {}", address.host, privateValue(address.full));
    if (current.path().startsWith(u"/live_chat_replay")) {
        TelLog::chat().notice(
            "chat drawer landed on chat REPLAY at {} {} — a pop-out has no player to advance it, so it will not move",
            address.host, privateValue(address.full));
        if (onReplayLanding) onReplayLanding();
    }
}

void ChatWindow::didFail(const WebView* view, const WebLoadError& error) {
    if (!view || view != web.get()) return;
    const auto address = chatAddressOf(view->url(), "-");
    if (chatLoadWasStopped(error)) {
        // Every reload stops the load before it: a retry would cut the new one short.
        TelLog::chat().notice("chat drawer {}: the load of {} {} was stopped — no retry", shownId(), address.host,
                              privateValue(address.full));
        return;
    }
    const std::string text = chatLoadErrorText(error);
    if (chatLoadHadBegun(error)) {
        TelLog::chat().error("chat drawer failed {} {}: {}", address.host, privateValue(address.full), text);
    } else {
        TelLog::chat().error("chat drawer never started {} {}: {}", address.host, privateValue(address.full), text);
    }
    retryFirstLoad();
}

void ChatWindow::webContentProcessDidTerminate(const WebView* view) {
    if (!view || view != web.get()) return;
    const auto address = chatAddressOf(view->url(), "-");
    TelLog::chat().fault("chat drawer web content process died at {} {}", address.host, privateValue(address.full));
    watchdogProcessDied();
}

void ChatWindow::didReceive(const WebView* view, const WebMessage& message) {
    if (message.handler != QLatin1String(messageHandlerName)) return;
    // Only the view shown now speaks for the chat; the layer lets main frames only post.
    // The first kind that reads the body decides, checks passed or not.
    const bool fromShownView = view == web.get();
    if (const auto heartbeat = ChatHeartbeat::parse(message.body)) {
        if (fromShownView) logHeartbeat(*heartbeat);
        return;
    }
    if (const auto report = ChatViewReport::parse(message.body)) {
        if (fromShownView) handleViewReport(*report);
        return;
    }
    if (message.body.is_string() && message.body.get<std::string>() == "chat:painted") {
        if (fromShownView) chatPainted();
        return;
    }
    if (routeTapMessage(view, message)) return;
    // Every other message is the comments page's.
    handleCommentsMessage(message);
}

}  // namespace telvane
