#pragma once

#include <QObject>
#include <QString>
#include <QWebEngineScript>

#include <functional>

#include "TelvaneCore/Player/PageMessageIntake.h"

namespace telvane {

// The object a page's posts reach over the web channel, and the two scripts
// of the handlers' path. In the page's own world a small script defines
// `window.webkit.messageHandlers.<name>.postMessage(body)` in a main frame:
// it writes each body as JSON, so that its type survives, and hands the text
// across as a DOM event. In a world of its own, which no page code can
// reach, the engine's channel client and the gate take that text, hold the
// page to its limits with built-ins the page never touched, queue posts
// until the channel connects and send them with the document's origin.
class WebMessageBridge : public QObject {
    Q_OBJECT

public:
    // Handler name, the body as JSON text of a one-element array, the origin
    // the page claims ("scheme://host[:port]").
    using Sink = std::function<void(const QString& name, const QString& bodyJson, const QString& origin)>;
    // What the page held back since its last word.
    using TallySink = std::function<void(const PageMessageTally& tally)>;

    // The name the gate looks the bridge up by on the channel.
    static constexpr const char* channelName = "telvaneMessages";
    // The event a post crosses from the page's world to the gate's in: its
    // detail is the handler's name, a line break and the body's JSON text
    // (which holds no line break of its own).
    static constexpr const char* crossingEvent = "telvane-post";
    // The world the channel's transport, its client and the gate live in;
    // no other script runs there.
    static constexpr quint32 world = QWebEngineScript::ApplicationWorld;

    WebMessageBridge(Sink sink, TallySink tallies, QObject* parent = nullptr);

    // The page's side: the handlers' path, for the main world at document
    // creation, main frame only. It holds no limit and no power: whatever it
    // hands across is checked again on the other side.
    static QString handlersSource();
    // The gate for pages held to `limits`: the engine's channel client, then
    // the gate, for `world` at document creation, main frame only, before
    // `handlersSource()`.
    static QString gateSource(const PageMessageLimits& limits = {});

    Q_INVOKABLE void post(const QString& name, const QString& bodyJson, const QString& origin);
    Q_INVOKABLE void tally(double coalesced, double dropped, double refused);

private:
    Sink sink_;
    TallySink tallies_;
};

}  // namespace telvane
