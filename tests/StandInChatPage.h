#pragma once

// A stand-in for the site's live-chat page, served by a LoopbackSite: the
// custom-element tree the chat scripts read on the real page, with its item
// list filled from polls on a timer. A small page of our own with the same
// shape; nothing of the site's scripts.
//
//   /live_chat?v=ID          the page. Query parameters:
//                              rate=N      messages a second (default 3; 0: none)
//                              selected=0|1  the view menu's entry at load (default 0, Top chat)
//                              types=0     menu entries carry no chat type in their data
//                              selector=0  the header has no view menu
//                              reload=ok|fail|none  how a view switch's chat reload ends (default ok)
//                              state=unavailable  the chat shows "Chat is disabled for this live stream."
//                              ended=1     answers with a redirect to the replay page
//   /live_chat_replay?v=ID   the replay of a chat: the same tree without an input field.
//   /youtubei/v1/live_chat/get_live_chat?v=ID&n=N&from=K
//                            the page's poll: N messages from the K-th, as JSON.
//   /live_chat/hang?v=ID     asked by a hanging page (see StandInChatHangs) just
//                            before its script starts its endless loop.
//
// In the page, window.__standInChat lets a test drive it: unavailable()
// switches to the "chat unavailable" state, setRate(n) changes the rate,
// addServerError(reconnect) appends a server error message, pick(index)
// picks a view as a viewer would, scrollUp(px) scrolls the list away from
// its bottom, stopHeartbeat() stops the injected heartbeat's timer as a
// stalled page's timers stop, and `count`, `polls`, `switches` tell what
// happened.

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

#include "LoopbackSite.h"

namespace telvane::test {

// One message of the fixed list the polls hand out, by its place in the stream.
inline std::string standInChatMessageJSON(long index) {
    // Authors cycle every 6 and texts every 8, so a pairing repeats only after 24 messages: index
    // 9 takes author 3 and text 1.
    static const char* const authors[] = {"Mira", "tobi_k", "Ana Lúcia", "Grzegorz", "ひかり", "deltaFox"};
    static const char* const texts[] = {"hello from the stand-in chat",   "that last play was something",
                                        "first time catching this live",  "audio is a bit quiet?",
                                        "greetings from the night shift", "what a view",
                                        "is there a replay later",        "the chat moves fast tonight"};
    const long a = index % 6;
    const long t = index % 8;
    // Ids are "Ch" and the index, then a suffix; indexes divisible by 5 get one with '_', '-' and
    // '=' in it: 10 gives "Ch10x_y-z==", 11 gives "Ch11abcDEF". The strings are joined into the
    // JSON as they stand, which works because no entry of the fixed lists holds a quote or a
    // backslash.
    std::string json = "{\"id\":\"Ch" + std::to_string(index) + (index % 5 == 0 ? "x_y-z==" : "abcDEF") + "\"";
    json += ",\"author\":\"" + std::string(authors[a]) + "\",\"text\":\"" + std::string(texts[t]) + "\"";
    // Every seventh carries an emoji, every thirteenth is paid, every
    // twenty-ninth a membership.
    if (index % 7 == 3) json += ",\"emoji\":\"\xF0\x9F\x8E\x89\"";
    // Paid messages fall at indexes 5, 18, 31 and so on, with the amount 2 + index % 9 before
    // ".00": index 5 gives 7, index 18 gives 2.
    if (index % 13 == 5) json += ",\"paid\":\"\xE2\x82\xAC" + std::to_string(2 + index % 9) + ".00\"";
    // Memberships fall at indexes 11, 40, 69 and so on; a message can carry several of these
    // marks, and the page draws it as paid in preference to membership.
    if (index % 29 == 11) json += ",\"member\":true";
    return json + "}";
}

// How many of the next live-chat pages hang their renderer, as a broken or
// hostile page can: once loaded, the page's script tells the site and then
// loops for ever, so the renderer runs no timer, paints nothing and answers
// no script call again.
struct StandInChatHangs {
    // Counted down by take() from the request handlers, which can run on several server threads at
    // once.
    std::atomic<int> pages{0};
    // One page fewer to hang; true when this one hangs.
    bool take() {
        // Decrements only while the count is above zero: a failed compare_exchange_weak reloads
        // left with the current value and the loop tries again, so with pages at 1 and two pages
        // loading at once, just one of them hangs.
        int left = pages.load();
        while (left > 0 && !pages.compare_exchange_weak(left, left - 1)) {
        }
        // left is the value this call counted down from, so 0 means nothing was taken.
        return left > 0;
    }
};

// Builds one page from the template, with __CONFIG__ replaced by the video id, the replay flag and
// the query's options. In the page, pick fires a cancelable iron-activate before it selects, so a
// listener that cancels it keeps the current view. unavailable() stops the poll timer and replaces
// the renderer's content; messages of a batch already scheduled are dropped once pollTimer is
// null. With hangs, 300 ms after load the script sends a synchronous GET to /live_chat/hang and
// then loops for ever.
inline std::string standInChatPage(const std::string& videoId, bool replay, const httplib::Request& req,
                                   bool hangs = false) {
    // Each poll asks for round(rate) messages starting from the running count asked, and plays the
    // batch out over the next second; a rate of 0 asks for nothing. The list keeps at most 250
    // items and the ticker at most 5 paid pills. A new message scrolls the list down only when the
    // list was within 10 px of its bottom; otherwise the show-more button appears. Picking the
    // current view again does nothing; a view switch counts itself, clears the items and, unless
    // reload is none, dispatches a yt-action after 120 ms naming success or failure.
    static const char* const page = R"PAGE(<!DOCTYPE html>
<html lang="en">
<head><meta charset="utf-8"><title>Stand-in live chat</title>
<style>
  html, body { height: 100%; margin: 0; background: #0f0f0f; color: #fff; font: 13px sans-serif; }
  yt-live-chat-app { display: flex; flex-direction: column; height: 100vh; }
  yt-live-chat-renderer { display: flex; flex-direction: column; flex: 1 1 auto; min-height: 0; }
  yt-live-chat-header-renderer { display: flex; align-items: center; height: 48px; padding: 0 16px;
    background: #282828; border-bottom: 1px solid #333; }
  #primary-content { display: flex; align-items: center; flex: 1; }
  #view-selector, yt-sort-filter-sub-menu-renderer, yt-dropdown-menu, tp-yt-paper-menu-button { display: block; position: relative; }
  #label { display: flex; align-items: center; cursor: pointer; }
  #label-icon { width: 24px; height: 24px; }
  tp-yt-iron-dropdown { display: none; position: absolute; top: 30px; left: 0; z-index: 10; background: #212121; }
  tp-yt-iron-dropdown[open] { display: block; }
  tp-yt-paper-listbox { display: block; }
  tp-yt-paper-item { display: block; padding: 8px 16px; cursor: pointer; }
  #viewer-leaderboard-entry-point, #live-chat-header-context-menu, #close-button { display: block; }
  yt-live-chat-header-renderer button { display: flex; align-items: center; background: none; border: 0; color: #aaa; }
  .ytSpecButtonShapeNextIcon, .ytSpecButtonShapeNextIcon svg { display: block; width: 24px; height: 24px; }
  yt-live-chat-ticker-renderer { display: block; }
  #ticker-bar { display: flex; gap: 4px; }
  yt-live-chat-ticker-paid-message-item-renderer { display: flex; align-items: center; padding: 2px 8px; background: #1e88e5; border-radius: 12px; }
  yt-live-chat-item-list-renderer { display: block; position: relative; flex: 1 1 auto; min-height: 0; }
  yt-live-chat-item-list-renderer #contents { position: relative; height: 100%; }
  #item-scroller { height: 100%; overflow-y: auto; }
  #item-offset, #items { display: block; }
  yt-live-chat-text-message-renderer, yt-live-chat-paid-message-renderer, yt-live-chat-membership-item-renderer,
  yt-live-chat-server-error-message { display: flex; gap: 8px; padding: 4px 24px; }
  yt-live-chat-paid-message-renderer { background: #1565c0; border-radius: 4px; margin: 4px 24px; }
  yt-live-chat-membership-item-renderer { background: #0f9d58; }
  #img { width: 24px; height: 24px; border-radius: 12px; }
  #timestamp { color: #888; font-size: 11px; }
  #author-name { color: #aaa; font-weight: 500; }
  img.emoji { width: 18px; height: 18px; vertical-align: middle; }
  #show-more { position: absolute; bottom: 8px; left: 50%; }
  #show-more[hidden] { display: none; }
  yt-live-chat-message-input-renderer { display: block; padding: 8px 16px; border-top: 1px solid #333; }
  #input { min-height: 20px; padding: 4px; background: #222; }
  .unavailable { padding: 24px; color: #aaa; text-align: center; }
</style>
</head>
<body>
<yt-live-chat-app>
  <yt-live-chat-renderer>
    <yt-live-chat-header-renderer>
      <div id="primary-content">
        <span id="view-selector">
          <yt-sort-filter-sub-menu-renderer>
            <yt-dropdown-menu>
              <tp-yt-paper-menu-button>
                <div id="trigger"><div id="label"><span id="label-text">Top chat</span><svg id="label-icon" viewBox="0 0 24 24"><path d="M7 10l5 5 5-5z"></path></svg></div></div>
                <tp-yt-iron-dropdown><div class="dropdown-content"><tp-yt-paper-listbox id="menu"></tp-yt-paper-listbox></div></tp-yt-iron-dropdown>
              </tp-yt-paper-menu-button>
            </yt-dropdown-menu>
          </yt-sort-filter-sub-menu-renderer>
        </span>
        <span id="title">Stand-in stream</span>
      </div>
      <div id="viewer-leaderboard-entry-point"><button><span class="ytSpecButtonShapeNextIcon"><svg viewBox="0 0 24 24"><path d="M4 20h4V10H4zm6 0h4V4h-4zm6 0h4v-7h-4z"></path></svg></span><div class="ytSpecButtonShapeNextButtonTextContent"><yt-animated-rolling-number>12</yt-animated-rolling-number></div></button></div>
      <div id="live-chat-header-context-menu"><button><span class="ytSpecButtonShapeNextIcon"><svg viewBox="0 0 24 24"><circle cx="12" cy="5" r="2"></circle><circle cx="12" cy="12" r="2"></circle><circle cx="12" cy="19" r="2"></circle></svg></span></button></div>
      <div id="close-button"><button>&#x2715;</button></div>
    </yt-live-chat-header-renderer>
    <yt-live-chat-ticker-renderer><div id="container"><div id="ticker-bar"></div></div></yt-live-chat-ticker-renderer>
    <yt-live-chat-item-list-renderer>
      <div id="contents">
        <div id="item-scroller"><div id="item-offset"><div id="items"></div></div></div>
        <button id="show-more" hidden>&#x2193;</button>
      </div>
    </yt-live-chat-item-list-renderer>
    <yt-live-chat-message-input-renderer>
      <div id="input-container"><yt-live-chat-text-input-field-renderer><div id="input" contenteditable="true"></div></yt-live-chat-text-input-field-renderer></div>
    </yt-live-chat-message-input-renderer>
  </yt-live-chat-renderer>
</yt-live-chat-app>
<script>
(function () {
  'use strict';
  var config = __CONFIG__;
  var state = window.__standInChat = {count: 0, asked: 0, polls: 0, switches: 0, rate: config.rate};
  var items = document.getElementById('items');
  var scroller = document.getElementById('item-scroller');
  var showMore = document.getElementById('show-more');
  var ticker = document.getElementById('ticker-bar');
  var header = document.querySelector('yt-live-chat-header-renderer');
  var listbox = document.getElementById('menu');
  var label = document.getElementById('label-text');
  var MAX_ITEMS = 250;
  var picture = 'data:image/svg+xml,' + encodeURIComponent('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24"><circle cx="12" cy="12" r="12" fill="#7a5"/></svg>');
  var emojiPicture = 'data:image/svg+xml,' + encodeURIComponent('<svg xmlns="http://www.w3.org/2000/svg" width="18" height="18"><rect width="18" height="18" fill="#fc3"/></svg>');

  if (config.replay) document.querySelector('yt-live-chat-message-input-renderer').remove();

  // The view menu: entries whose data carry a continuation token naming
  // their chat type (4 Top chat, 1 Live chat) as the site's tokens do.
  var varint = function (n) {
    var out = [];
    while (n >= 128) { out.push((n % 128) + 128); n = Math.floor(n / 128); }
    out.push(n);
    return out;
  };
  var field = function (number, bytes) { return varint(number * 8 + 2).concat(varint(bytes.length), bytes); };
  var token = function (type) {
    var text = Array.prototype.map.call('stand-in', function (c) { return c.charCodeAt(0); });
    var inner = field(3, text).concat(field(16, [8, type]));
    var bytes = field(119693434, inner);
    var b64 = btoa(String.fromCharCode.apply(null, bytes)).replace(/\+/g, '-').replace(/\//g, '_');
    return encodeURIComponent(b64);
  };
  var entries = [
    {title: 'Top chat', subtitle: 'Some messages, such as potential spam, may not be visible', type: 4},
    {title: 'Live chat', subtitle: 'All messages are visible', type: 1}
  ].map(function (e) {
    var data = {title: e.title, subtitle: e.subtitle};
    if (config.types) data.continuation = {reloadContinuationData: {continuation: token(e.type), clickTrackingParams: 'x'}};
    return data;
  });
  var repeat = document.createElement('dom-repeat');
  repeat.id = 'repeat';
  listbox.appendChild(repeat);
  var elements = entries.map(function (e, i) {
    var el = document.createElement('tp-yt-paper-item');
    el.innerHTML = '<tp-yt-paper-item-body><div id="label"></div><div id="subtitle"></div></tp-yt-paper-item-body>';
    el.querySelector('#label').textContent = e.title;
    el.querySelector('#subtitle').textContent = e.subtitle;
    el.addEventListener('click', function () { state.pick(i); });
    listbox.appendChild(el);
    return el;
  });
  repeat.itemForElement = function (el) {
    var at = elements.indexOf(el);
    return at >= 0 ? entries[at] : null;
  };
  listbox.items = elements;
  listbox.selected = config.selected;
  label.textContent = entries[config.selected].title;
  // A header without its view menu.
  if (!config.selector) document.getElementById('view-selector').remove();
  // Selecting reloads the chat in the other view, as the site does, and
  // reports how the reload went with a yt-action event.
  listbox.select = function (index) {
    if (index === listbox.selected) return;
    listbox.selected = index;
    label.textContent = entries[index].title;
    state.switches += 1;
    items.innerHTML = '';
    if (config.reload === 'none') return;
    setTimeout(function () {
      var name = config.reload === 'fail' ? 'yt-live-chat-reload-fail' : 'yt-live-chat-reload-success';
      document.dispatchEvent(new CustomEvent('yt-action', {bubbles: true, composed: true, detail: {actionName: name, args: []}}));
    }, 120);
  };
  // A viewer's pick: the listbox announces it, then selects unless refused.
  state.pick = function (index) {
    var go = listbox.dispatchEvent(new CustomEvent('iron-activate', {bubbles: true, composed: true, cancelable: true,
        detail: {selected: index, item: elements[index]}}));
    if (go) listbox.select(index);
  };
  var trigger = document.querySelector('#view-selector #label');
  if (trigger) trigger.addEventListener('click', function () {
    var dropdown = document.querySelector('tp-yt-iron-dropdown');
    if (dropdown.hasAttribute('open')) dropdown.removeAttribute('open'); else dropdown.setAttribute('open', '');
  });

  // The list: follows the newest message while it is at its bottom, else
  // offers the show-more button.
  var atBottom = function () { return scroller.scrollHeight - scroller.scrollTop - scroller.clientHeight < 10; };
  var toBottom = function () { scroller.scrollTop = scroller.scrollHeight; showMore.hidden = true; };
  showMore.addEventListener('click', toBottom);
  scroller.addEventListener('scroll', function () { if (atBottom()) showMore.hidden = true; });
  state.scrollUp = function (px) { scroller.scrollTop = Math.max(0, scroller.scrollHeight - scroller.clientHeight - px); };

  var el = function (tag, attrs, text) {
    var e = document.createElement(tag);
    for (var k in attrs) e.setAttribute(k, attrs[k]);
    if (text !== undefined) e.textContent = text;
    return e;
  };
  var render = function (m) {
    var kind = m.paid ? 'yt-live-chat-paid-message-renderer' : m.member ? 'yt-live-chat-membership-item-renderer'
        : 'yt-live-chat-text-message-renderer';
    var item = el(kind, {id: m.id, class: 'style-scope yt-live-chat-item-list-renderer'});
    var photo = el('yt-img-shadow', {id: 'author-photo'});
    photo.appendChild(el('img', {id: 'img', src: picture, alt: '', width: '24', height: '24'}));
    item.appendChild(photo);
    var content = el('div', {id: 'content'});
    content.appendChild(el('span', {id: 'timestamp'}, new Date().toTimeString().slice(0, 5)));
    var chip = el('yt-live-chat-author-chip', {});
    chip.appendChild(el('span', {id: 'author-name'}, m.author));
    content.appendChild(chip);
    if (m.paid) content.appendChild(el('div', {id: 'purchase-amount'}, m.paid));
    var message = el('span', {id: 'message'}, m.text + ' ');
    if (m.emoji) message.appendChild(el('img', {class: 'emoji', alt: m.emoji, src: emojiPicture}));
    content.appendChild(message);
    item.appendChild(content);
    var follow = atBottom();
    items.appendChild(item);
    while (items.children.length > MAX_ITEMS) items.removeChild(items.firstElementChild);
    state.count += 1;
    if (m.paid) {
      var pill = el('yt-live-chat-ticker-paid-message-item-renderer', {});
      pill.appendChild(el('span', {id: 'content'}, m.paid));
      ticker.insertBefore(pill, ticker.firstChild);
      while (ticker.children.length > 5) ticker.removeChild(ticker.lastElementChild);
    }
    if (follow) toBottom(); else showMore.hidden = false;
  };

  var POLL_MS = 1000;
  var pollTimer = null;
  var poll = function () {
    var n = Math.round(state.rate * POLL_MS / 1000);
    if (n <= 0) return;
    state.polls += 1;
    var from = state.asked;
    state.asked += n;
    fetch('/youtubei/v1/live_chat/get_live_chat?v=' + encodeURIComponent(config.videoId) + '&n=' + n + '&from=' + from)
      .then(function (r) { return r.json(); })
      .then(function (batch) {
        // Spread over the interval, as the site plays a poll's messages out.
        batch.forEach(function (m, i) { setTimeout(function () { if (pollTimer !== null) render(m); }, i * POLL_MS / batch.length); });
      })
      .catch(function () {});
  };
  state.setRate = function (rate) { state.rate = rate; };
  state.stopHeartbeat = function () {
    var beat = window.__telChatHeartbeat;
    if (beat && beat.timer) clearInterval(beat.timer);
  };
  state.addServerError = function (reconnect) {
    var e = el('yt-live-chat-server-error-message', reconnect ? {class: 'reconnect'} : {}, 'Chat is having trouble.');
    e.id = 'error-' + state.count;
    items.appendChild(e);
  };
  state.unavailable = function () {
    clearInterval(pollTimer);
    pollTimer = null;
    var renderer = document.querySelector('yt-live-chat-renderer');
    renderer.innerHTML = '';
    renderer.appendChild(el('div', {class: 'unavailable'}, 'Chat is disabled for this live stream.'));
  };
  if (config.unavailable) {
    state.unavailable();
  } else {
    pollTimer = setInterval(poll, POLL_MS);
    poll();
  }
  if (config.hang) window.addEventListener('load', function () {
    setTimeout(function () {
      var told = new XMLHttpRequest();
      told.open('GET', '/live_chat/hang?v=' + encodeURIComponent(config.videoId), false);
      try { told.send(); } catch (e) {}
      for (;;) {}
    }, 300);
  });
})();
</script>
</body>
</html>
)PAGE";
    const auto param = [&](const char* name, const std::string& fallback) {
        return req.has_param(name) ? req.get_param_value(name) : fallback;
    };
    // "selected" indexes the two view entries, 0 Top chat and 1 Live chat, so anything but "1"
    // becomes 0 and the page's entries[config.selected] stays in range.
    const std::string selected = param("selected", "0") == "1" ? "1" : "0";
    std::string rate = param("rate", "3");
    // rate goes into the JSON as a bare number, so only digits and dots pass: "abc" or an empty
    // value falls back to 3, and "0" leaves the page without polls.
    if (rate.empty() || rate.find_first_not_of("0123456789.") != std::string::npos) rate = "3";
    std::string reload = param("reload", "ok");
    // Anything but "fail" or "none" ends the reload with success.
    if (reload != "fail" && reload != "none") reload = "ok";
    // The id goes into a JSON string without escaping; through serveStandInChatPage it has already
    // passed validId, whose characters need no escaping. types and selector stay true unless the
    // query says "0", and unavailable is set only by state=unavailable.
    const std::string config =
        "{\"videoId\":\"" + videoId + "\",\"replay\":" + (replay ? "true" : "false") + ",\"rate\":" + rate +
        ",\"selected\":" + selected + ",\"types\":" + (param("types", "1") == "0" ? "false" : "true") +
        ",\"selector\":" + (param("selector", "1") == "0" ? "false" : "true") + ",\"reload\":\"" + reload +
        "\",\"unavailable\":" + (param("state", "") == "unavailable" ? "true" : "false") +
        ",\"hang\":" + (hangs ? "true" : "false") + "}";
    std::string html = page;
    // 10 is the length of "__CONFIG__"; only its first occurrence is replaced, and the template
    // holds it once.
    html.replace(html.find("__CONFIG__"), 10, config);
    return html;
}

// Registers the live-chat page, its replay and its poll on a site that has
// not started yet; the live-chat pages hang while `hangs` has some left.
inline void serveStandInChatPage(LoopbackSite& site, std::shared_ptr<StandInChatHangs> hangs = nullptr) {
    // Ids must be 6 to 20 characters of letters, digits, '-' and '_': "abc" and "ab cdef" both get
    // a 404, and this also keeps the id fit for the page's JSON and URLs.
    const auto validId = [](const std::string& id) {
        bool valid = id.size() >= 6 && id.size() <= 20;
        for (const char c : id) {
            valid = valid && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                              c == '_');
        }
        return valid;
    };
    // One handler serves both paths; replay removes the input field in the page and turns off both
    // the ended redirect and the hang.
    for (const bool replay : {false, true}) {
        site.server().Get(replay ? "/live_chat_replay" : "/live_chat",
                          [validId, replay, hangs](const httplib::Request& req, httplib::Response& res) {
                              const std::string id = req.get_param_value("v");
                              if (!validId(id)) {
                                  res.status = 404;
                                  return;
                              }
                              // ended=1 on the live path answers with a redirect to the replay of
                              // the same id and with no page content.
                              if (!replay && req.get_param_value("ended") == "1") {
                                  res.set_redirect("/live_chat_replay?v=" + id);
                                  return;
                              }
                              // Short-circuiting consults the counter only for live pages and only
                              // when one was given, so replays never use up a hang.
                              const bool hang = !replay && hangs && hangs->take();
                              res.set_content(standInChatPage(id, replay, req, hang), "text/html; charset=utf-8");
                          });
    }
    // Answers at once with an empty body, so the hanging page's synchronous request completes
    // before its script enters its endless loop.
    site.server().Get("/live_chat/hang",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    site.server().Get("/youtubei/v1/live_chat/get_live_chat", [](const httplib::Request& req, httplib::Response& res) {
        // A missing or non-numeric parameter, or one beyond the range of long, reads as 0 because
        // std::stol throws; a value with trailing text keeps its leading number, so "12abc" reads
        // as 12.
        const auto number = [&](const char* name) {
            try {
                return std::stol(req.get_param_value(name));
            } catch (...) {
                return 0L;
            }
        };
        // n is held to 0..500 and from to 0 or more: n=3&from=6 answers messages 6, 7 and 8, and
        // n=-2 answers "[]".
        const long count = std::clamp(number("n"), 0L, 500L);
        const long from = std::max(number("from"), 0L);
        std::string json = "[";
        // Each message is rebuilt from its position, so two polls of the same range answer the
        // same messages.
        for (long i = 0; i < count; ++i) json += (i ? "," : "") + standInChatMessageJSON(from + i);
        res.set_content(json + "]", "application/json");
    });
}

}  // namespace telvane::test
