#include "TelvaneUI/Web/Engine/WebMessageBridge.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// Wrapped in a function so the channel client's names stay out of the page.
// A subframe never gets the handlers, whatever injected the shim there.
constexpr const char* shimHead = R"JS((function () {
'use strict';
if (window.top !== window) return;
if (window.webkit && window.webkit.messageHandlers) return;
)JS";

// Everything the page could replace later is taken now, before the page's
// own scripts run: the page only ever reaches the gate, never the engine's
// transport, so what it posts is held to its limits here, in the page.
constexpr const char* shimTail = R"JS(
var LIMITS = %2;
var real = window.qt && window.qt.webChannelTransport;
if (!real) return;
var apply = Reflect.apply;
var min = Math.min, max = Math.max, floor = Math.floor;
var freeze = Object.freeze;
var realSend = real.send;
var stringify = JSON.stringify;
var now = performance.now.bind(performance);
var later = window.setTimeout.bind(window);
var startsWith = String.prototype.startsWith;
var origin = location.protocol + '//' + location.host;

var own = false;
function asOwn(work) {
    var was = own;
    own = true;
    try { work(); } finally { own = was; }
}
var tally = {coalesced: 0, dropped: 0, refused: 0, pending: false, timer: false};

// The page's own use of the transport, past the handlers: a small budget.
var raw = {tokens: 20, at: now(), burst: 20, rate: 10};
function take(bucket) {
    var t = now();
    bucket.tokens = min(bucket.burst, bucket.tokens + (t - bucket.at) / 1000 * bucket.rate);
    bucket.at = t;
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}
function gateSend(text) {
    if (!own) {
        if (typeof text !== 'string' || text.length > LIMITS.maxChars + 1024) { tally.refused++; noteTally(); return; }
        if (!take(raw)) { tally.dropped++; noteTally(); return; }
    }
    apply(realSend, real, [text]);
}

var bridge = null;
var queue = [];
function deliver(name, text) {
    if (bridge) asOwn(function () { bridge.post(name, text, origin); });
    else queue[queue.length] = [name, text];
}
function sendTally() {
    tally.timer = false;
    if (!tally.pending || !bridge) return;
    var c = tally.coalesced, d = tally.dropped, r = tally.refused;
    tally.coalesced = tally.dropped = tally.refused = 0;
    tally.pending = false;
    asOwn(function () { bridge.tally(c, d, r); });
    tally.timer = true;
    later(sendTally, 1000);
}
function noteTally() {
    tally.pending = true;
    if (tally.timer) return;
    tally.timer = true;
    later(sendTally, 200);
}

// Posts: a burst, then `perSecond`. Running reports keep half the burst
// free for the rest; past that only the latest of each kind waits.
var posts = {tokens: LIMITS.burst, at: now(), burst: LIMITS.burst, rate: LIMITS.perSecond};
var reserve = floor(LIMITS.burst / 2);
var held = Object.create(null);
var heldOrder = [];
var heldFirst = 0;
var flushing = false;
function kindOf(name, body) {
    if (typeof body !== 'string') return null;
    for (var i = 0; i < LIMITS.latestOnly.length; i++) {
        if (apply(startsWith, body, [LIMITS.latestOnly[i]])) return name + '\n' + LIMITS.latestOnly[i];
    }
    return null;
}
function flush() {
    flushing = false;
    while (heldFirst < heldOrder.length) {
        if (!take(posts)) break;
        var key = heldOrder[heldFirst++];
        var post = held[key];
        delete held[key];
        deliver(post[0], post[1]);
    }
    if (heldFirst < heldOrder.length) return wake();
    heldOrder = [];
    heldFirst = 0;
}
function wake() {
    if (flushing) return;
    flushing = true;
    later(flush, max(20, 1000 / LIMITS.perSecond));
}
function enter(name, body) {
    var text = stringify([body === undefined ? null : body]);
    if (typeof text !== 'string') return;
    if (text.length > LIMITS.maxChars) { tally.refused++; noteTally(); return; }
    var kind = kindOf(name, body);
    if (kind !== null) {
        var t = now();
        posts.tokens = min(posts.burst, posts.tokens + (t - posts.at) / 1000 * posts.rate);
        posts.at = t;
        if (heldFirst < heldOrder.length || posts.tokens < reserve + 1) {
            if (held[kind]) {
                tally.coalesced++;
                noteTally();
            } else {
                heldOrder[heldOrder.length] = kind;
            }
            held[kind] = [name, text];
            wake();
            return;
        }
    }
    if (!take(posts)) { tally.dropped++; noteTally(); return; }
    deliver(name, text);
}

function handler(name) {
    return freeze({
        postMessage: function (body) { enter(name, body); }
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

// The engine calls `qt.webChannelTransport.onmessage` with its answers; the
// channel client set it on the relay, and the gate passes it on.
var relay = {send: gateSend, onmessage: null};
asOwn(function () {
    new QWebChannel(relay, function (channel) {
        bridge = channel.objects['%1'];
        var pending = queue;
        queue = [];
        for (var i = 0; i < pending.length; i++) deliver(pending[i][0], pending[i][1]);
        if (tally.pending && !tally.timer) { tally.timer = true; later(sendTally, 0); }
    });
});
var answer = relay.onmessage;
var gate = Object.freeze({
    send: gateSend,
    onmessage: function (message) { asOwn(function () { answer(message); }); }
});
Object.defineProperty(window, 'qt', {
    value: Object.freeze({webChannelTransport: gate}),
    writable: false, enumerable: false, configurable: false
});
})();
)JS";

QString channelClientSource() {
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

QString limitsLiteral(const PageMessageLimits& limits) {
    QJsonArray latest;
    for (const auto& prefix : limits.latestOnly) latest.append(toQString(prefix));
    const QJsonObject object{{QStringLiteral("maxChars"), static_cast<double>(limits.maxChars)},
                             {QStringLiteral("perSecond"), limits.perSecond},
                             {QStringLiteral("burst"), limits.burst},
                             {QStringLiteral("latestOnly"), latest}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

}  // namespace

WebMessageBridge::WebMessageBridge(Sink sink, TallySink tallies, QObject* parent)
    : QObject(parent), sink_(std::move(sink)), tallies_(std::move(tallies)) {}

QString WebMessageBridge::shimSource(const PageMessageLimits& limits) {
    static const QString client = channelClientSource();
    return QString::fromUtf8(shimHead) + client +
           QString::fromUtf8(shimTail).arg(QString::fromLatin1(channelName), limitsLiteral(limits));
}

void WebMessageBridge::post(const QString& name, const QString& bodyJson, const QString& origin) {
    if (sink_) sink_(name, bodyJson, origin);
}

void WebMessageBridge::tally(double coalesced, double dropped, double refused) {
    const auto count = [](double n) { return n > 0 && n < 1e15 ? static_cast<std::int64_t>(n) : std::int64_t{0}; };
    if (tallies_) tallies_(PageMessageTally{count(coalesced), count(dropped), count(refused)});
}

}  // namespace telvane
