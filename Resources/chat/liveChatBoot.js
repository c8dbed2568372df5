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
  // A chat pushed over a socket arrives without polls. A subclass keeps the
  // socket's constants and instanceof for the page's own code.
  if (typeof window.WebSocket === 'function') {
    const PageSocket = window.WebSocket;
    window.WebSocket = class extends PageSocket {
      constructor(...args) {
        super(...args);
        this.addEventListener('message', () => { record.streaming = true; });
      }
    };
  }

  // The poll and action panels' heights, which the style sheet pads the
  // list by so its newest line stays above them.
  const panelHeight = (selector) => {
    const panel = document.querySelector(selector);
    return panel ? Math.round(panel.getBoundingClientRect().height) + 'px' : '0px';
  };
  const measurePanels = () => {
    try {
      const root = document.documentElement;
      if (!root) return;
      const poll = panelHeight('yt-live-chat-renderer yt-live-chat-poll-renderer');
      const panel = panelHeight('yt-live-chat-renderer #action-panel');
      if (root.style.getPropertyValue('--tel-poll-h') !== poll) root.style.setProperty('--tel-poll-h', poll);
      if (root.style.getPropertyValue('--tel-panel-h') !== panel) root.style.setProperty('--tel-panel-h', panel);
    } catch (e) {
      // The padding stays as it was.
    }
  };
  // Frames the page painted: once a second one animation frame is asked for
  // and counted when it runs. A hidden or stalled page runs none; a frame
  // loop of our own would keep a quiet page painting sixty times a second.
  let frameAsked = false;
  setInterval(() => {
    measurePanels();
    if (frameAsked || typeof window.requestAnimationFrame !== 'function') return;
    frameAsked = true;
    window.requestAnimationFrame(() => {
      frameAsked = false;
      record.raf += 1;
    });
  }, 1000);

  // The chat summary unfolds on a click; a poll the viewer closes folds to its
  // question and opens again on a click.
  document.addEventListener('click', (event) => {
    try {
      const target = event.target instanceof Element ? event.target : null;
      if (!target) return;
      const closer = target.closest('yt-live-chat-poll-renderer #close-button, yt-live-chat-poll-renderer #collapse-button');
      const open = closer && closer.closest('yt-live-chat-poll-renderer:not([tel-user-closed])');
      if (open) {
        // Folded to its question rather than gone: the viewer can open it again.
        open.setAttribute('tel-user-closed', '');
        event.stopPropagation();
        return;
      }
      const summary = target.closest('yt-live-chat-banner-chat-summary-renderer');
      if (summary) summary.toggleAttribute('tel-open');
      const poll = target.closest('yt-live-chat-poll-renderer[tel-user-closed]');
      if (poll) poll.removeAttribute('tel-user-closed');
    } catch (e) {
      // A click the page handles alone.
    }
  }, {capture: true, passive: true});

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
