/*
 * Provides the page script that watches the live chat list and posts batches of read messages,
 * with its timing and length constants filled in, and parses those posts back into messages. On
 * the page, added list nodes are queued, and a timer flushes them at most every flushMilliseconds.
 * Each node is read into author, text, kind and amount, and the non-empty ones are posted with the
 * prefix. The parser checks the prefix and size, parses the JSON after it, sanitizes each field to
 * its limit, drops empty entries and keeps the newest maxBatch.
 */
#include "TelvaneCore/Chat/ChatTap.h"

#include <cstdint>
#include <utility>

#include "TelvaneCore/Support/Text.h"

namespace telvane::ChatTap {

namespace {

// __MS__, __CAP__ and __LEN__ are filled from the constants.
constexpr std::string_view tapScript = R"JS((function () {
  'use strict';
  try {
    if (window.__telChatTap) {
      window.__telChatTap(true);
      return;
    }
  } catch (e) {
    return;
  }
  try {
    var CHANNEL = '__TEL_CHAT_CHANNEL__';
    var MS = __MS__;
    var CAP = __CAP__;
    var LEN = __LEN__;
    var LIST = 'yt-live-chat-item-list-renderer #items';
    var KINDS = {
      'YT-LIVE-CHAT-TEXT-MESSAGE-RENDERER': 0,
      'YT-LIVE-CHAT-PAID-MESSAGE-RENDERER': 1,
      'YT-LIVE-CHAT-PAID-STICKER-RENDERER': 1
    };
    var on = false;
    var list = null;
    var observer = null;
    var queue = [];
    var timer = null;
    var last = 0;
    var reattach = null;
    // Text nodes, and images as their alt text, up to LEN characters.
    var plain = function (el) {
      if (!el) return '';
      var out = '';
      var walk = function (node) {
        var kids = node.childNodes;
        for (var i = 0; i < kids.length; i++) {
          if (out.length >= LEN) return;
          var kid = kids[i];
          if (kid.nodeType === 3) {
            out += kid.nodeValue;
          } else if (kid.nodeType === 1) {
            if (kid.tagName === 'IMG') out += kid.getAttribute('alt') || '';
            else walk(kid);
          }
        }
      };
      walk(el);
      return out.slice(0, LEN);
    };
    var read = function (node) {
      try {
        var tag = String(node.tagName).toUpperCase();
        if (!Object.prototype.hasOwnProperty.call(KINDS, tag)) return null;
        var kind = KINDS[tag];
        var a = plain(node.querySelector('#author-name'));
        var t = plain(node.querySelector('#message'));
        var m = '';
        if (kind === 1) m = plain(node.querySelector('#purchase-amount') || node.querySelector('#purchase-amount-chip'));
        if (!a && !t && !m) return null;
        return {a: a, t: t, s: kind, m: m};
      } catch (e) {
        return null;
      }
    };
    var flush = function () {
      try {
        timer = null;
        last = Date.now();
        if (!on) {
          queue = [];
          return;
        }
        var nodes = queue;
        queue = [];
        if (nodes.length > CAP) nodes = nodes.slice(nodes.length - CAP);
        var out = [];
        for (var i = 0; i < nodes.length; i++) {
          var message = read(nodes[i]);
          if (message) out.push(message);
        }
        if (!out.length) return;
        window.webkit.messageHandlers[CHANNEL].postMessage('chat:msgs:' + JSON.stringify(out));
      } catch (e) {
        // A post that fails is dropped; the next batch tries again.
      }
    };
    // Posts at least MS apart, the first after a quiet spell at once.
    var schedule = function () {
      if (timer !== null) return;
      timer = setTimeout(flush, Math.max(0, MS - (Date.now() - last)));
    };
    var attach = function () {
      try {
        var el = document.querySelector(LIST);
        if (!el || el === list) return;
        list = el;
        if (observer) observer.disconnect();
        observer = new MutationObserver(function (records) {
          try {
            if (!on) return;
            for (var r = 0; r < records.length; r++) {
              var added = records[r].addedNodes;
              for (var i = 0; i < added.length; i++) {
                if (added[i].nodeType === 1) queue.push(added[i]);
              }
            }
            // A flood never builds up: only the newest are ever read.
            if (queue.length > CAP * 4) queue = queue.slice(queue.length - CAP);
            schedule();
          } catch (e) {
            // The next change is read again.
          }
        });
        observer.observe(el, {childList: true});
      } catch (e) {
        // The list may come later; the re-attach looks again.
      }
    };
    window.__telChatTap = function (want) {
      try {
        on = !!want;
        if (on) {
          attach();
          if (reattach === null) reattach = setInterval(attach, 1000);
          return;
        }
        queue = [];
        if (observer) observer.disconnect();
        observer = null;
        list = null;
        if (reattach !== null) clearInterval(reattach);
        reattach = null;
      } catch (e) {
        // Stays as it was.
      }
    };
    window.__telChatTap(true);
  } catch (e) {
    // A page without what the tap needs gives no messages.
  }
})();
)JS";

// A missing key or a non-string value is sanitized as an empty text, so an absent field and an
// empty one give the same result.
std::string sanitizedField(const Json& object, const char* key, std::size_t limit) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return sanitize("", limit);
    return sanitize(it->get_ref<const std::string&>(), limit);
}

// A number or a boolean that is true; any other value, a text included, is false.
bool truthy(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    // Integer, unsigned and float are separate JSON kinds and are each tested. The script sends
    // its kind as 0 or 1, so 1 marks a Super Chat.
    if (it->is_number_integer()) return it->get<std::int64_t>() != 0;
    if (it->is_number_unsigned()) return it->get<std::uint64_t>() != 0;
    if (it->is_number_float()) return it->get<double>() != 0;
    return false;
}

}  // namespace

const std::string& script() {
    // The script is built on the first call and reused. C++ initialises a function-local static
    // once, even when callers race.
    static const std::string built = [] {
        std::string text(tapScript);
        for (const auto& [name, value] :
             {std::pair<std::string_view, std::string>{"__MS__", std::to_string(flushMilliseconds)},
              {"__CAP__", std::to_string(maxBatch)},
              {"__LEN__", std::to_string(readLimit)}}) {
            // Only the first occurrence of each placeholder is replaced. For example, __MS__
            // becomes "250" from flushMilliseconds, and __CAP__ becomes "20" from maxBatch.
            text.replace(text.find(name), name.size(), value);
        }
        return text;
    }();
    return built;
}

// Every chat field goes through this one function, so the tap and its limits share one notion of
// displayed text.
std::string sanitize(std::string_view value, std::size_t limit) { return text::displayLine(value, limit); }

// Returns nullopt only when the body is not a string or lacks the prefix. Any prefixed body gives
// a vector, which is empty when the body is too long, is not a JSON array, or has no usable
// entries.
std::optional<std::vector<Message>> parse(const Json& body) {
    if (!body.is_string()) return std::nullopt;
    const std::string& whole = body.get_ref<const std::string&>();
    if (!whole.starts_with(prefix)) return std::nullopt;
    std::vector<Message> messages;
    // Bytes bound characters from above: most bodies need no count.
    if (whole.size() > maxBodyCharacters && text::graphemeCount(whole) > maxBodyCharacters) return messages;
    // The JSON starts right after the prefix. With exceptions turned off, malformed text comes
    // back as a value that fails the array check below, and the batch is empty.
    const Json list =
        Json::parse(whole.begin() + static_cast<std::ptrdiff_t>(prefix.size()), whole.end(), nullptr, false);
    if (!list.is_array()) return messages;
    for (const Json& element : list) {
        if (!element.is_object()) continue;
        Message m;
        m.author = sanitizedField(element, "a", authorLimit);
        m.text = sanitizedField(element, "t", textLimit);
        // The amount is read only for a Super Chat, so an ordinary message never carries one even
        // if the page sent "m".
        m.superChat = truthy(element, "s");
        if (m.superChat) m.amount = sanitizedField(element, "m", amountLimit);
        // An entry whose fields are all empty after sanitizing is skipped, which keeps Message's
        // rule that at least one is non-empty.
        if (m.author.empty() && m.text.empty() && m.amount.empty()) continue;
        messages.push_back(std::move(m));
    }
    // Only the newest maxBatch are kept: with 23 usable messages, the first 3 are erased, just as
    // the script trims its own queue to the newest.
    if (messages.size() > maxBatch) messages.erase(messages.begin(), messages.end() - maxBatch);
    return messages;
}

}  // namespace telvane::ChatTap
