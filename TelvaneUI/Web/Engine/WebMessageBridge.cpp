#include "TelvaneUI/Web/Engine/WebMessageBridge.h"

#include <QFile>

namespace telvane {

namespace {

// Wrapped in a function so the channel client's names stay out of the page.
// A subframe never gets the handlers, whatever injected the shim there.
constexpr const char* shimHead = R"JS((function () {
'use strict';
if (window.top !== window) return;
if (window.webkit && window.webkit.messageHandlers) return;
)JS";

constexpr const char* shimTail = R"JS(
var origin = location.protocol + '//' + location.host;
var bridge = null;
var queue = [];
function send(name, text) { bridge.post(name, text, origin); }
function handler(name) {
    return Object.freeze({
        postMessage: function (body) {
            var text = JSON.stringify([body === undefined ? null : body]);
            if (bridge) send(name, text); else queue.push([name, text]);
        }
    });
}
var handlers = Object.create(null);
var messageHandlers = new Proxy(Object.create(null), {
    get: function (target, name) {
        if (typeof name !== 'string') return undefined;
        return handlers[name] || (handlers[name] = handler(name));
    }
});
Object.defineProperty(window, 'webkit', {
    value: Object.freeze({ messageHandlers: messageHandlers }),
    writable: false, enumerable: false, configurable: false
});
new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects['%1'];
    var pending = queue;
    queue = [];
    pending.forEach(function (post) { send(post[0], post[1]); });
});
})();
)JS";

QString channelClientSource() {
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

}  // namespace

WebMessageBridge::WebMessageBridge(Sink sink, QObject* parent) : QObject(parent), sink_(std::move(sink)) {}

QString WebMessageBridge::shimSource() {
    static const QString source = QString::fromUtf8(shimHead) + channelClientSource() +
                                  QString::fromUtf8(shimTail).arg(QString::fromLatin1(channelName));
    return source;
}

void WebMessageBridge::post(const QString& name, const QString& bodyJson, const QString& origin) {
    if (sink_) sink_(name, bodyJson, origin);
}

}  // namespace telvane
