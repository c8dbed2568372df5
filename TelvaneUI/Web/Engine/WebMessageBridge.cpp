/*
 * Builds the two page scripts and receives what they send. The handlers script runs in the page's
 * world. It turns each `postMessage` body into the JSON text of a one-element array and dispatches
 * a `crossingEvent` whose detail is the name, a line break and that text. The gate runs in
 * `world`, splits that detail at its last line break and refuses texts over `maxChars`. It spends
 * tokens from a bucket of `burst` refilled at `perSecond`, holds running reports by kind so only
 * the latest of each waits, and queues everything until the channel hands it this object. Accepted
 * posts reach `post` with the document's origin, and counts of what was held back reach `tally` no
 * sooner than a second after the previous count.
 */
#include "TelvaneUI/Web/Engine/WebMessageBridge.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// Everything it uses is taken now, before the page's own scripts run, so a
// page that replaces built-ins later only spoils its own posts. A subframe
// never gets the handlers, whatever injected the script there.
constexpr const char* handlersScript = R"JS((function () {
'use strict';
if (window.top !== window) return;
if (window.webkit && window.webkit.messageHandlers) return;
var apply = Reflect.apply;
var json = JSON;
var stringify = JSON.stringify;
var dispatch = EventTarget.prototype.dispatchEvent;
var Crossing = CustomEvent;
var create = Object.create;
var freeze = Object.freeze;
var page = window;

function post(name, body) {
    var text = apply(stringify, json, [[body === undefined ? null : body]]);
    if (typeof text !== 'string') return;
    var init = create(null);
    init.detail = name + '\n' + text;
    apply(dispatch, page, [new Crossing('%1', init)]);
}
function handler(name) {
    var h = create(null);
    h.postMessage = function (body) { post(name, body); };
    return freeze(h);
}
var handlers = create(null);
var traps = create(null);
traps.get = function (target, name) {
    if (typeof name !== 'string') return undefined;
    return handlers[name] || (handlers[name] = handler(name));
};
var webkit = create(null);
webkit.messageHandlers = new Proxy(freeze(create(null)), freeze(traps));
Object.defineProperty(window, 'webkit', {
    value: freeze(webkit),
    writable: false, enumerable: false, configurable: false
});
})();
)JS";

// Wrapped in a function so the channel client's names stay in it.
constexpr const char* gateHead = R"JS((function () {
'use strict';
if (window.top !== window) return;
var transport = window.qt && window.qt.webChannelTransport;
if (!transport) return;
)JS";

// This world's built-ins are out of the page's reach; they are taken first
// all the same, before anything here could be handed a value of the page's.
// The page reaches this code only through the crossing event, whose detail
// is read once and used only as a text.
constexpr const char* gateTail = R"JS(
var LIMITS = %2;
var apply = Reflect.apply;
var min = Math.min, max = Math.max, floor = Math.floor;
var now = performance.now.bind(performance);
var later = window.setTimeout.bind(window);
var listen = window.addEventListener.bind(window);
var startsWith = String.prototype.startsWith;
var lastIndexOf = String.prototype.lastIndexOf;
var slice = String.prototype.slice;
var origin = location.protocol + '//' + location.host;
// A running report's body as its JSON text begins.
var latestOnly = [];
for (var p = 0; p < LIMITS.latestOnly.length; p++) {
    var opened = JSON.stringify([LIMITS.latestOnly[p]]);
    latestOnly[p] = apply(slice, opened, [0, opened.length - 2]);
}

var tally = {coalesced: 0, dropped: 0, refused: 0, pending: false, timer: false};
var bridge = null;
// Until the channel is up, posts wait in a queue that leaves all at once: the
// bucket does not refill meanwhile, so no more than a burst waits, or the
// application's own check would drop what arrives past it (the latest running
// report among them, for good).
function refill(bucket, t) {
    if (bridge) bucket.tokens = min(bucket.burst, bucket.tokens + (t - bucket.at) / 1000 * bucket.rate);
    bucket.at = t;
}
function take(bucket) {
    refill(bucket, now());
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

var queue = [];
function deliver(name, text) {
    if (bridge) bridge.post(name, text, origin);
    else queue[queue.length] = [name, text];
}
function sendTally() {
    tally.timer = false;
    if (!tally.pending || !bridge) return;
    var c = tally.coalesced, d = tally.dropped, r = tally.refused;
    tally.coalesced = tally.dropped = tally.refused = 0;
    tally.pending = false;
    bridge.tally(c, d, r);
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
function kindOf(name, text) {
    for (var i = 0; i < latestOnly.length; i++) {
        if (apply(startsWith, text, [latestOnly[i]])) return name + '\n' + LIMITS.latestOnly[i];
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
function enter(name, text) {
    if (text.length > LIMITS.maxChars) { tally.refused++; noteTally(); return; }
    var kind = kindOf(name, text);
    if (kind !== null) {
        refill(posts, now());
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

// Listened for before any page script can: the first listener on the window.
listen('%3', function (event) {
    var crossing = event.detail;
    if (typeof crossing !== 'string') return;
    if (crossing.length > LIMITS.maxChars + 1024) { tally.refused++; noteTally(); return; }
    var cut = apply(lastIndexOf, crossing, ['\n']);
    if (cut < 0) return;
    enter(apply(slice, crossing, [0, cut]), apply(slice, crossing, [cut + 1]));
}, true);

new QWebChannel(transport, function (channel) {
    bridge = channel.objects['%1'];
    var pending = queue;
    queue = [];
    for (var i = 0; i < pending.length; i++) deliver(pending[i][0], pending[i][1]);
    if (tally.pending && !tally.timer) { tally.timer = true; later(sendTally, 0); }
});
})();
)JS";

// The QWebChannel client that Qt ships as a resource; the gate's tail calls `new QWebChannel` from
// it, so it has to sit between head and tail.
QString channelClientSource() {
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// Builds the object the gate reads as LIMITS. From each latestOnly prefix the gate makes the
// opening of a running report's JSON: for "progress" it stringifies ["progress"] and drops the
// closing quote and bracket, leaving ["progress, which matches any body that is a string starting
// with progress. With burst 10 the reserve is 5, so running reports are held once fewer than 6
// tokens remain; with perSecond 4 held reports leave every 250 ms, and never faster than every 20
// ms.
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

// Either sink may be empty; `post` and `tally` then drop what arrives.
WebMessageBridge::WebMessageBridge(Sink sink, TallySink tallies, QObject* parent)
    : QObject(parent), sink_(std::move(sink)), tallies_(std::move(tallies)) {}

// The one placeholder, %1, becomes the crossing event's name, so the script that dispatches and
// the gate that listens agree on it. The script stops if `window.webkit.messageHandlers` already
// exists. Otherwise it defines `window.webkit` as a frozen, non-configurable property whose
// handlers object is a proxy: any string name yields a handler, made on first lookup and cached,
// so later lookups of the same name return the same object.
QString WebMessageBridge::handlersSource() {
    return QString::fromUtf8(handlersScript).arg(QString::fromLatin1(crossingEvent));
}

// The client is read once per process and kept; an unreadable resource leaves it empty. Only the
// tail is filled in, so a %1 to %3 in the client's own text stays untouched, and the three
// arguments go in one pass, so a %-sequence inside a latestOnly prefix is not replaced again.
QString WebMessageBridge::gateSource(const PageMessageLimits& limits) {
    static const QString client = channelClientSource();
    return QString::fromUtf8(gateHead) + client +
           QString::fromUtf8(gateTail).arg(QString::fromLatin1(channelName), limitsLiteral(limits),
                                           QString::fromLatin1(crossingEvent));
}

// Called from the gate over the channel; name, body text and origin reach the sink unchanged.
void WebMessageBridge::post(const QString& name, const QString& bodyJson, const QString& origin) {
    if (sink_) sink_(name, bodyJson, origin);
}

void WebMessageBridge::tally(double coalesced, double dropped, double refused) {
    // The counts cross the channel as JavaScript numbers. Anything not above zero, NaN (which
    // fails both tests) and anything from 1e15 up become 0; the rest are truncated, so 3.7 gives
    // 3.
    const auto count = [](double n) { return n > 0 && n < 1e15 ? static_cast<std::int64_t>(n) : std::int64_t{0}; };
    if (tallies_) tallies_(PageMessageTally{count(coalesced), count(dropped), count(refused)});
}

}  // namespace telvane
