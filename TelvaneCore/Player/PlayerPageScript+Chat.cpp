/*
 * Holds the live-chat page's style sheet and four injected scripts and hands them out as strings.
 * The heartbeat reports the chat's state every 30 seconds. The painted script says once that the
 * list has been drawn. The nudge pulls the chat to its newest line. The view script picks Top chat
 * or Live chat and holds the painted report back until it has settled. The scripts share state
 * only through window globals: the boot script's __telChat record, the __telChatViewHold flag
 * between the view and painted scripts, and each script's own re-entry guard.
 */
#include "TelvaneCore/Chat/LiveChatHeaderStyle.h"
#include "TelvaneCore/Player/PlayerPageScript.h"

// The live-chat page's own texts: its style sheet and the short scripts the
// chat window injects or evaluates. Each script swallows its errors, keeps its
// state in "__tel" globals and does nothing when injected a second time.

namespace telvane::PlayerPageScript {

namespace {

// Rules every chat page gets. The page is dark with no scroll bars. The header is cut down to its
// primary content, leaderboard entry and context menu, and within the primary content to the view
// selector alone; close button, action buttons and separator are hidden. Ticker and banner are
// ordered above the rest by negative order. Pinned messages are capped at a quarter of the
// viewport and scroll on their own. The chat summary is kept to one 18-pixel line until it carries
// tel-open, when it may grow to 25vh and wrap.
constexpr std::string_view chatBaseRules = R"CSS(
html,body{margin:0!important;padding:0!important;overflow:hidden!important;color-scheme:dark!important;background:#0f0f0f!important;}
yt-live-chat-app{background:#0f0f0f!important;}
*{scrollbar-width:none!important;}
*::-webkit-scrollbar{width:0!important;height:0!important;}
yt-live-chat-header-renderer>*:not(#primary-content):not(#viewer-leaderboard-entry-point):not(#live-chat-header-context-menu){display:none!important;}
yt-live-chat-header-renderer #primary-content>*:not(#view-selector){display:none!important;}
yt-live-chat-header-renderer #close-button,yt-live-chat-header-renderer #action-buttons,yt-live-chat-renderer #separator{display:none!important;}
yt-live-chat-renderer yt-live-chat-ticker-renderer{order:-2!important;}
yt-live-chat-renderer yt-live-chat-banner-manager{order:-1!important;}
yt-live-chat-banner-manager,yt-live-chat-banner-manager #pinned-message,yt-live-chat-pinned-message-renderer{max-height:25vh!important;overflow-y:auto!important;overscroll-behavior:contain!important;font-size:12px!important;}
yt-live-chat-banner-chat-summary-renderer{display:block!important;height:18px!important;max-height:18px!important;overflow:hidden!important;font-size:11px!important;line-height:18px!important;white-space:nowrap!important;text-overflow:ellipsis!important;color:rgba(255,255,255,.5)!important;cursor:pointer!important;}
yt-live-chat-banner-chat-summary-renderer[tel-open]{height:auto!important;max-height:25vh!important;overflow-y:auto!important;overscroll-behavior:contain!important;white-space:normal!important;color:rgba(255,255,255,.85)!important;}
)CSS";

// Rules placed after the header style sheet, so with equal specificity they win ties with it. The
// item scroller's bottom padding is --tel-poll-h plus --tel-panel-h, each 0px while unset. Poll
// and action panel are capped at half the viewport and scroll on their own. A poll carrying
// tel-user-closed shrinks to a 20-pixel clickable header with its choices and metadata hidden,
// while an open poll runs without animations or transitions. Badges, the viewer leaderboard,
// toasts, ticker items and the message input are sized down to a compact scale.
constexpr std::string_view chatPanelRules = R"CSS(
yt-live-chat-item-list-renderer #item-scroller{padding-bottom:calc(var(--tel-poll-h,0px) + var(--tel-panel-h,0px))!important;}
yt-live-chat-renderer yt-live-chat-poll-renderer,yt-live-chat-renderer #action-panel{order:0!important;max-height:50vh!important;overflow-y:auto!important;overscroll-behavior:contain!important;scrollbar-width:none!important;}
yt-live-chat-poll-renderer,yt-live-chat-action-panel-renderer,#action-panel>*{background:#191919!important;border:1px solid rgba(255,255,255,.06)!important;border-radius:10px!important;}
yt-live-chat-poll-renderer[tel-user-closed]{max-height:20px!important;overflow:hidden!important;cursor:pointer!important;}
yt-live-chat-poll-renderer[tel-user-closed] #choices,yt-live-chat-poll-renderer[tel-user-closed] #metadata{display:none!important;}
yt-live-chat-poll-renderer:not([tel-user-closed]) *{animation:none!important;transition:none!important;}
yt-live-chat-poll-renderer #header{font-size:11px!important;}
yt-live-chat-poll-renderer #header::before{content:'Poll';margin-right:6px;font-size:10px!important;text-transform:uppercase!important;color:rgba(255,176,32,.9)!important;}
yt-live-chat-poll-renderer #question-text{font-size:13px!important;font-weight:500!important;}
yt-live-chat-poll-choice{display:block!important;min-height:30px!important;border-radius:8px!important;background:rgba(255,255,255,.06)!important;}
yt-live-chat-poll-choice #result-bar{background:rgba(255,176,32,.16)!important;border-radius:8px!important;}
yt-live-chat-poll-choice[selected] #result-bar{background:rgba(255,176,32,.3)!important;}
yt-live-chat-poll-choice[selected]{box-shadow:inset 0 0 0 1px rgba(255,176,32,.6)!important;}
yt-live-chat-author-badge-renderer,yt-live-chat-author-badge-renderer img,yt-live-chat-author-badge-renderer yt-icon{width:16px!important;height:16px!important;font-size:10px!important;}
yt-live-chat-author-badge-renderer[type=moderator] yt-icon,yt-live-chat-author-badge-renderer[type=member] yt-icon{color:rgba(255,176,32,.9)!important;}
ytd-engagement-panel-section-list-renderer[target-id="PAlive_viewer_leaderboard"]{background:#0f0f0f!important;font-size:12px!important;}
ytd-engagement-panel-section-list-renderer[target-id="PAlive_viewer_leaderboard"] #header{height:28px!important;min-height:28px!important;font-size:12px!important;}
ytd-engagement-panel-section-list-renderer[target-id="PAlive_viewer_leaderboard"] img{width:20px!important;height:20px!important;}
ytd-engagement-panel-section-list-renderer[target-id="PAlive_viewer_leaderboard"] #secondary-text{font-size:11px!important;}
yt-live-chat-viewer-engagement-message-renderer,yt-live-chat-mode-change-message-renderer,yt-live-chat-restricted-participation-renderer{font-size:12px!important;line-height:16px!important;}
yt-live-chat-viewer-engagement-message-renderer a,yt-live-chat-mode-change-message-renderer a{color:rgba(62,166,255,.85)!important;}
tp-yt-paper-toast{font-size:12px!important;}
tp-yt-paper-toast button,tp-yt-paper-toast yt-button-shape button{height:28px!important;min-height:28px!important;}
yt-live-chat-ticker-renderer #items>*{height:22px!important;border-radius:11px!important;}
yt-live-chat-message-input-renderer #input-container{min-height:36px!important;}
yt-live-chat-message-input-renderer #reaction-control-panel-button,yt-live-chat-message-input-renderer #reaction-button{width:36px!important;height:36px!important;}
tp-yt-iron-dropdown *,ytd-engagement-panel-section-list-renderer[target-id="PAlive_viewer_leaderboard"] *{scrollbar-width:none!important;}
)CSS";

// Runs once per page, guarded by __telChatHeartbeat, and posts one "hb:" line to the channel every
// 30 seconds. Times come from the boot script's __telChat record, or a private one in its absence,
// and are sent as ages in whole seconds, -1 when unset; poll is -1 while streaming. raf is zeroed
// after each beat, so each report carries only what gathered since the previous one. Each beat
// re-finds the list and moves the observer to a replaced one. err is 1 only for a trailing server
// error without the reconnect class; last skips trailing errors and is URI-encoded, cut to 96
// characters.
constexpr std::string_view heartbeatScript = R"JS((function () {
  'use strict';
  try {
    if (window.__telChatHeartbeat) return;
    window.__telChatHeartbeat = {};
  } catch (e) {
    return;
  }
  var CHANNEL = '__TEL_CHAT_CHANNEL__';
  var INTERVAL_MS = 30000;
  var SEL = {
    list: 'yt-live-chat-item-list-renderer #items',
    scroller: '#item-scroller',
    message: 'yt-live-chat-text-message-renderer',
    serverError: 'YT-LIVE-CHAT-SERVER-ERROR-MESSAGE',
    showMore: 'yt-live-chat-item-list-renderer #show-more',
    input: 'yt-live-chat-text-input-field-renderer #input',
    viewList: 'yt-live-chat-header-renderer #view-selector tp-yt-paper-listbox'
  };
  // Without the boot script's record a private one stands in.
  var own = {poll: 0, streaming: false, raf: 0, change: 0, scroll: 0};
  var record = function () {
    var r = window.__telChat;
    return r && typeof r === 'object' ? r : own;
  };
  var age = function (t) {
    return t ? Math.round((Date.now() - t) / 1000) : -1;
  };
  var watched = null;
  var observer = null;
  // The item list's children changing, or the page replacing the list.
  var watch = function () {
    var list = document.querySelector(SEL.list);
    if (list === watched) return list;
    if (observer) observer.disconnect();
    observer = null;
    watched = list;
    if (list) {
      record().change = Date.now();
      observer = new MutationObserver(function () { record().change = Date.now(); });
      observer.observe(list, {childList: true});
    }
    return list;
  };
  var isError = function (el) {
    return !!el && el.tagName === SEL.serverError;
  };
  var beat = function () {
    try {
      var r = record();
      var list = watch();
      var scroller = document.querySelector(SEL.scroller);
      var fromBottom = scroller ? Math.round(scroller.scrollHeight - scroller.scrollTop - scroller.clientHeight) : -1;
      var items = document.querySelectorAll(SEL.message).length;
      var tail = list ? list.lastElementChild : null;
      var err = isError(tail) && !tail.classList.contains('reconnect') ? 1 : 0;
      var newest = tail;
      while (newest && isError(newest)) newest = newest.previousElementSibling;
      var last = newest && newest.id ? encodeURIComponent(newest.id).slice(0, 96) : '';
      var more = document.querySelector(SEL.showMore);
      var showMore = more && !more.disabled && !more.hasAttribute('disabled') && more.getClientRects().length > 0 &&
          getComputedStyle(more).visibility !== 'hidden' ? 1 : 0;
      var input = document.querySelector(SEL.input);
      var active = document.activeElement;
      var typing = input && (active === input || input.contains(active) ||
          String(input.value !== undefined ? input.value : input.textContent || '').trim() !== '') ? 1 : 0;
      var raf = Number(r.raf) || 0;
      r.raf = 0;
      var poll = r.streaming ? -1 : age(r.poll);
      var mode = '-';
      var views = document.querySelector(SEL.viewList);
      if (views && views.selected !== undefined && views.selected !== null && views.selected !== '') {
        var at = Number(views.selected);
        mode = at === 0 ? 'top' : at === 1 ? 'live' : '-';
      }
      var text = 'hb:' + document.visibilityState + ':hidden=' + !!document.hidden +
          ':focus=' + !!document.hasFocus() + ':items=' + items + ':fromBottom=' + fromBottom + ':last=' + last +
          ':lastChangeAge=' + age(r.change) + ':err=' + err + ':poll=' + poll + ':raf=' + raf +
          ':showMore=' + showMore + ':typing=' + typing + ':scrolled=' + age(r.scroll) + ':mode=' + mode;
      window.webkit.messageHandlers[CHANNEL].postMessage(text);
    } catch (e) {
      // A beat that fails sends nothing; the next one tries again.
    }
  };
  try {
    watch();
  } catch (e) {
    // The list may come later; the beats look again.
  }
  window.__telChatHeartbeat.beat = beat;
  window.__telChatHeartbeat.timer = setInterval(beat, INTERVAL_MS);
})();
)JS";

// Posts "chat:painted" at most once per page. It checks at once and then every 50 ms, up to 200
// checks in all (10 seconds at full timer rate), for the item list while the view script's hold is
// off; with both scripts injected, the report therefore waits until the view switch settles. It
// then stops checking and posts after two animation frames or after 250 ms, whichever comes first;
// the posted flag keeps the later one silent. A list that never appears, or a check that throws,
// stops the timer and nothing is posted.
constexpr std::string_view paintedScript = R"JS((function () {
  'use strict';
  try {
    if (window.__telChatPainted) return;
    window.__telChatPainted = {posted: false};
  } catch (e) {
    return;
  }
  var CHANNEL = '__TEL_CHAT_CHANNEL__';
  var LIST = 'yt-live-chat-item-list-renderer #items';
  var MAX_CHECKS = 200;
  var checks = 0;
  var timer = null;
  var stop = function () {
    if (timer !== null) clearInterval(timer);
    timer = null;
  };
  var post = function () {
    if (window.__telChatPainted.posted) return;
    window.__telChatPainted.posted = true;
    try {
      window.webkit.messageHandlers[CHANNEL].postMessage('chat:painted');
    } catch (e) {
      // Nobody to tell.
    }
  };
  // Two frames after the list is there the chat has been painted; a page
  // that paints no frames (hidden) says so after 250 ms all the same.
  var afterPaint = function () {
    var frames = 0;
    var frame = function () {
      frames += 1;
      if (frames >= 2) post(); else window.requestAnimationFrame(frame);
    };
    if (typeof window.requestAnimationFrame === 'function') window.requestAnimationFrame(frame);
    setTimeout(post, 250);
  };
  var check = function () {
    try {
      checks += 1;
      if (document.querySelector(LIST) && !window.__telChatViewHold) {
        stop();
        afterPaint();
        return true;
      }
      if (checks >= MAX_CHECKS) stop();
    } catch (e) {
      stop();
    }
    return false;
  };
  if (!check() && checks < MAX_CHECKS) timer = setInterval(check, 50);
})();
)JS";

// Has no guard and may run any number of times. It clicks the show-more button when the list has
// one, then scrolls the item scroller to its end, looking under the list first and then anywhere
// in the page. It posts nothing, and any error is swallowed.
constexpr std::string_view followNudgeScript = R"JS((function () {
  'use strict';
  try {
    var list = document.querySelector('yt-live-chat-item-list-renderer') || document;
    var more = list.querySelector('#show-more');
    if (more && typeof more.click === 'function') more.click();
    var scroller = list.querySelector('#item-scroller') || document.querySelector('#item-scroller');
    if (scroller) scroller.scrollTop = scroller.scrollHeight;
  } catch (e) {
    // The watchdog reloads a chat that a nudge cannot move.
  }
})();
)JS";

// Runs once per page, guarded by __telChatViewArmed, to switch to the view in WANT.
// __telChatViewHold is raised at once and lowered when the script ends, posting a "chat:view:"
// report, skipped or switched, unless a viewer's own pick ended it first. It looks every 50 ms
// until the selector has two items and the list exists, giving up after 40 tries or 2 seconds. An
// item's view comes from its continuation token, else from its position (0 top, 1 live). The
// switch dispatches iron-activate with mine set, so the pick listener skips it, and waits up to 3
// seconds for reload success or failure.
constexpr std::string_view viewScript = R"JS((function () {
  'use strict';
  try {
    if (window.__telChatViewArmed) return;
    window.__telChatViewArmed = true;
    window.__telChatViewHold = true;
  } catch (e) {
    return;
  }
  var CHANNEL = '__TEL_CHAT_CHANNEL__';
  var WANT = '__TEL_CHAT_VIEW__';
  // The site lists Top chat first and Live chat second.
  var FALLBACK = {top: 0, live: 1};
  var CHAT_TYPES = {1: 'live', 4: 'top'};
  var ROOT = 'yt-live-chat-header-renderer #view-selector';
  var LIST = 'yt-live-chat-item-list-renderer #items';
  var LOOK_MS = 50;
  var MAX_TRIES = 40;
  var SWITCH_WAIT_MS = 3000;
  var done = false;
  var mine = false;
  var tries = 0;
  var timer = null;
  var started = Date.now();

  var release = function () {
    window.__telChatViewHold = false;
  };
  var send = function (report) {
    try {
      window.webkit.messageHandlers[CHANNEL].postMessage('chat:view:' + report);
    } catch (e) {
      // A lost report changes nothing on the page.
    }
  };
  var stopLooking = function () {
    if (timer !== null) clearInterval(timer);
    timer = null;
  };
  var settle = function (report) {
    if (done) return;
    done = true;
    stopLooking();
    release();
    send(report);
  };

  // Protocol-buffers reading, enough for a continuation token: varints
  // accumulate by multiplication so values up to 2^53 stay exact.
  var varint = function (bytes, at) {
    var value = 0;
    var scale = 1;
    while (at < bytes.length) {
      var b = bytes[at];
      at += 1;
      value += (b & 0x7f) * scale;
      if ((b & 0x80) === 0) return {value: value, next: at};
      scale *= 128;
    }
    return null;
  };
  var fieldsOf = function (bytes) {
    var out = [];
    var at = 0;
    while (at < bytes.length) {
      var tag = varint(bytes, at);
      if (!tag) return null;
      at = tag.next;
      var number = Math.floor(tag.value / 8);
      var wire = tag.value % 8;
      if (wire === 0) {
        var v = varint(bytes, at);
        if (!v) return null;
        out.push({number: number, wire: 0, value: v.value});
        at = v.next;
      } else if (wire === 2) {
        var length = varint(bytes, at);
        if (!length || length.next + length.value > bytes.length) return null;
        out.push({number: number, wire: 2, bytes: bytes.subarray(length.next, length.next + length.value)});
        at = length.next + length.value;
      } else if (wire === 1 || wire === 5) {
        at += wire === 1 ? 8 : 4;
        if (at > bytes.length) return null;
      } else {
        return null;
      }
    }
    return out;
  };
  var tokenBytes = function (token) {
    var text = decodeURIComponent(String(token)).replace(/-/g, '+').replace(/_/g, '/');
    while (text.length % 4 !== 0) text += '=';
    var raw = atob(text);
    var bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; i += 1) bytes[i] = raw.charCodeAt(i);
    return bytes;
  };
  // 'live', 'top' or null. Length-delimited fields that are not messages
  // (texts) are passed over.
  var chatTypeOfToken = function (token) {
    try {
      var top = fieldsOf(tokenBytes(token));
      if (!top) return null;
      for (var i = 0; i < top.length; i += 1) {
        if (top[i].wire !== 2) continue;
        var inner = fieldsOf(top[i].bytes);
        if (!inner) continue;
        for (var j = 0; j < inner.length; j += 1) {
          if (inner[j].number !== 16 || inner[j].wire !== 2) continue;
          var deep = fieldsOf(inner[j].bytes);
          if (!deep) continue;
          for (var k = 0; k < deep.length; k += 1) {
            if (deep[k].number === 1 && deep[k].wire === 0) return CHAT_TYPES[deep[k].value] || null;
          }
        }
      }
    } catch (e) {
      // An unreadable token says nothing.
    }
    return null;
  };
  // The data behind one dropdown item, found as the dropdown finds it.
  var itemData = function (root, item, position) {
    var repeat = root.querySelector('#repeat');
    if (repeat && typeof repeat.itemForElement === 'function') {
      var found = repeat.itemForElement(item);
      if (found) return found;
    }
    var menu = root.querySelector('yt-dropdown-menu');
    var data = menu && (menu.data || (menu.polymerController && menu.polymerController.data));
    var entries = Array.isArray(data) ? data : data && Array.isArray(data.menuItems) ? data.menuItems : null;
    return entries ? entries[position] : null;
  };
  var chatTypeOfItem = function (root, item, position) {
    try {
      var data = itemData(root, item, position);
      var holder = data && data.continuation;
      if (!holder || typeof holder !== 'object') return null;
      var keys = Object.keys(holder);
      var entry = keys.length ? holder[keys[0]] : null;
      return entry && entry.continuation ? chatTypeOfToken(entry.continuation) : null;
    } catch (e) {
      return null;
    }
  };
  var itemsOf = function (listbox) {
    if (Array.isArray(listbox.items)) return listbox.items;
    return Array.prototype.slice.call(listbox.querySelectorAll('tp-yt-paper-item'));
  };
  var selectedOf = function (listbox) {
    var s = listbox.selected;
    if (s === undefined || s === null || s === '' || typeof s === 'boolean') return null;
    var n = Number(s);
    return isFinite(n) ? n : null;
  };
  var inside = function (root, event) {
    var path = typeof event.composedPath === 'function' ? event.composedPath() : [];
    return path.indexOf(root) >= 0 || (event.target instanceof Node && root.contains(event.target));
  };

  // The viewer's own pick, reported for the life of the page.
  document.addEventListener('iron-activate', function (event) {
    try {
      if (mine) return;
      var root = document.querySelector(ROOT);
      if (!root || !inside(root, event)) return;
      var detail = event.detail || {};
      var position = Number(detail.selected);
      var view = detail.item ? chatTypeOfItem(root, detail.item, position) : null;
      var how = 'cont';
      if (!view) {
        how = 'index';
        view = position === 0 ? 'top' : position === 1 ? 'live' : null;
      }
      if (!done) {
        done = true;
        stopLooking();
        release();
      }
      if (view) send('user:' + view + ':' + how);
    } catch (e) {
      // A pick that cannot be read is not reported.
    }
  }, true);

  var switchTo = function (listbox, place, how, item) {
    done = true;
    stopLooking();
    var start = Date.now();
    var ended = false;
    var timeout = null;
    var onAction = function (event) {
      var name = event && event.detail && event.detail.actionName;
      if (name === 'yt-live-chat-reload-success') end('landed');
      else if (name === 'yt-live-chat-reload-fail') end('failed');
    };
    var end = function (outcome) {
      if (ended) return;
      ended = true;
      clearTimeout(timeout);
      document.removeEventListener('yt-action', onAction, true);
      release();
      send('switched:' + WANT + ':' + how + ':' + outcome + ':' + Math.round(Date.now() - start));
    };
    document.addEventListener('yt-action', onAction, true);
    timeout = setTimeout(function () { end('timeout'); }, SWITCH_WAIT_MS);
    mine = true;
    try {
      var activate = new CustomEvent('iron-activate', {
        bubbles: true, composed: true, cancelable: true, detail: {selected: place, item: item}
      });
      if (listbox.dispatchEvent(activate) && typeof listbox.select === 'function') listbox.select(place);
    } finally {
      mine = false;
    }
  };

  var look = function () {
    if (done) return;
    try {
      var root = document.querySelector(ROOT);
      var listbox = root ? root.querySelector('tp-yt-paper-listbox') : null;
      var items = listbox ? itemsOf(listbox) : [];
      if (!listbox || items.length < 2 || !document.querySelector(LIST)) {
        tries += 1;
        // A hidden page runs its timers once a second: the time counts too.
        if (tries > MAX_TRIES || Date.now() - started > MAX_TRIES * LOOK_MS) {
          settle('skipped:no-selector:' + WANT + ':-');
        }
        return;
      }
      var selected = selectedOf(listbox);
      if (selected === null) {
        settle('skipped:no-selection:' + WANT + ':-');
        return;
      }
      var place = -1;
      var how = 'index';
      for (var i = 0; i < items.length; i += 1) {
        if (chatTypeOfItem(root, items[i], i) === WANT) {
          place = i;
          how = 'cont';
          break;
        }
      }
      if (place < 0) place = FALLBACK[WANT];
      var item = items[place];
      if (place === selected || !item) {
        settle('skipped:' + (item ? 'already' : 'no-selector') + ':' + WANT + ':' + how);
        return;
      }
      switchTo(listbox, place, how, item);
    } catch (e) {
      release();
      settle('skipped:error:' + WANT + ':-');
    }
  };
  look();
  if (!done) timer = setInterval(look, LOOK_MS);
})();
)JS";

}  // namespace

// Built on the first call and kept for the process: base rules, then the header style sheet, then
// the panel rules, so the panel rules win cascade ties with both.
const std::string& liveChatStyle() {
    static const std::string style =
        std::string(chatBaseRules) + LiveChatHeaderStyle::styleSheet() + std::string(chatPanelRules);
    return style;
}

// Each of these three returns one string built on the first call, so every caller shares the same
// object; the script texts go out unchanged.
const std::string& liveChatHeartbeatScript() {
    static const std::string script(heartbeatScript);
    return script;
}

const std::string& liveChatPaintedScript() {
    static const std::string script(paintedScript);
    return script;
}

const std::string& liveChatFollowNudgeScript() {
    static const std::string script(followNudgeScript);
    return script;
}

// Not cached: each call fills chatViewPlaceholder in the view script with the wanted view's text,
// so the result differs by view.
std::string liveChatViewScript(ChatView wanted) { return filled(viewScript, chatViewPlaceholder, textOf(wanted)); }

}  // namespace telvane::PlayerPageScript
