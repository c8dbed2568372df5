// Telvane live chat page, document start: keeps the page-side record the
// heartbeat reads (window.__telChat: last chat poll, streaming, painted
// frames, last scroll) and styles the pop-out chat.
(function () {
  'use strict';
  if (window.__telChatBooted) return;
  window.__telChatBooted = true;

  const record = (window.__telChat = window.__telChat || {poll: 0, streaming: false, raf: 0, scroll: 0, change: 0});

  // The chat's own requests for new messages, by the path they ask.
  const CHAT_POLL = /\/live_chat\/get_live_chat(_replay)?\b/;
  const notePoll = (url) => {
    try {
      if (CHAT_POLL.test(String(url))) {
        record.poll = Date.now();
        record.streaming = false;
      }
    } catch (e) {
      // An address that cannot be read is not a poll.
    }
  };
  if (typeof window.fetch === 'function') {
    const pageFetch = window.fetch;
    window.fetch = function (input, init) {
      notePoll(input && typeof input === 'object' && 'url' in input ? input.url : input);
      return pageFetch.call(this, input, init);
    };
  }
  if (window.XMLHttpRequest && XMLHttpRequest.prototype && typeof XMLHttpRequest.prototype.open === 'function') {
    const pageOpen = XMLHttpRequest.prototype.open;
    XMLHttpRequest.prototype.open = function (method, url) {
      notePoll(url);
      return pageOpen.apply(this, arguments);
    };
  }
  // A chat pushed over a socket arrives without polls.
  if (typeof window.WebSocket === 'function') {
    const PageSocket = window.WebSocket;
    window.WebSocket = function (url, protocols) {
      const socket = protocols === undefined ? new PageSocket(url) : new PageSocket(url, protocols);
      socket.addEventListener('message', () => { record.streaming = true; });
      return socket;
    };
    window.WebSocket.prototype = PageSocket.prototype;
  }

  // Frames the page painted: a hidden or stalled page paints none.
  if (typeof window.requestAnimationFrame === 'function') {
    const frame = () => {
      record.raf += 1;
      window.requestAnimationFrame(frame);
    };
    window.requestAnimationFrame(frame);
  }

  // The viewer's own scrolling of the chat.
  const noteScroll = () => { record.scroll = Date.now(); };
  for (const kind of ['wheel', 'touchmove']) {
    window.addEventListener(kind, noteScroll, {capture: true, passive: true});
  }
  window.addEventListener('keydown', (event) => {
    if (['PageUp', 'PageDown', 'ArrowUp', 'ArrowDown', 'Home', 'End'].includes(event.key)) noteScroll();
  }, {capture: true, passive: true});

  // The pop-out chat's style sheet, as soon as the document has a root.
  const css = String.raw`__TEL_CHAT_STYLE__`;
  if (css && css.indexOf('__TEL_CHAT_STYLE') !== 0) {
    const addStyle = () => {
      const root = document.head || document.documentElement;
      if (!root) return false;
      const style = document.createElement('style');
      style.id = 'telvane-chat-style';
      style.textContent = css;
      root.appendChild(style);
      return true;
    };
    if (!addStyle()) {
      const watch = new MutationObserver(() => { if (addStyle()) watch.disconnect(); });
      watch.observe(document, {childList: true, subtree: true});
    }
  }
})();
