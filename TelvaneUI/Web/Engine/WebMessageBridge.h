#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace telvane {

// The object a page's message shim reaches over the web channel, and the
// shim itself: `window.webkit.messageHandlers.<name>.postMessage(body)` in a
// main frame, queued until the channel connects, each body sent as JSON so
// that its type survives, with the document's origin.
class WebMessageBridge : public QObject {
    Q_OBJECT

public:
    // Handler name, the body as JSON text of a one-element array, the origin
    // the page claims ("scheme://host[:port]").
    using Sink = std::function<void(const QString& name, const QString& bodyJson, const QString& origin)>;

    // The name the shim looks the bridge up by on the channel.
    static constexpr const char* channelName = "telvaneMessages";

    explicit WebMessageBridge(Sink sink, QObject* parent = nullptr);

    // The shim's script: the engine's channel client, then the handlers'
    // path; injected at document creation, main world, main frame only.
    static QString shimSource();

    Q_INVOKABLE void post(const QString& name, const QString& bodyJson, const QString& origin);

private:
    Sink sink_;
};

}  // namespace telvane
