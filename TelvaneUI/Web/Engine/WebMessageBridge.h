#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "TelvaneCore/Player/PageMessageIntake.h"

namespace telvane {

// The object a page's message shim reaches over the web channel, and the
// shim itself: `window.webkit.messageHandlers.<name>.postMessage(body)` in a
// main frame, queued until the channel connects, each body sent as JSON so
// that its type survives, with the document's origin. The shim holds the
// page to its limits before a post leaves the page, and tells what it held
// back.
class WebMessageBridge : public QObject {
    Q_OBJECT

public:
    // Handler name, the body as JSON text of a one-element array, the origin
    // the page claims ("scheme://host[:port]").
    using Sink = std::function<void(const QString& name, const QString& bodyJson, const QString& origin)>;
    // What the page held back since its last word.
    using TallySink = std::function<void(const PageMessageTally& tally)>;

    // The name the shim looks the bridge up by on the channel.
    static constexpr const char* channelName = "telvaneMessages";

    WebMessageBridge(Sink sink, TallySink tallies, QObject* parent = nullptr);

    // The shim's script for pages held to `limits`: the engine's channel
    // client, then the handlers' path; injected at document creation, main
    // world, main frame only. The page never reaches the engine's transport.
    static QString shimSource(const PageMessageLimits& limits = {});

    Q_INVOKABLE void post(const QString& name, const QString& bodyJson, const QString& origin);
    Q_INVOKABLE void tally(double coalesced, double dropped, double refused);

private:
    Sink sink_;
    TallySink tallies_;
};

}  // namespace telvane
