// Telvane player page, document start. Runs before the page's own scripts:
// it keeps the page's player away from the codecs the application refuses,
// and gives the later parts one way to post to the application.
(function () {
  'use strict';
  if (window.__tel && window.__tel.booted) return;
  const T = (window.__tel = window.__tel || {});
  T.booted = true;

  // Posts to the application's handler. The handler may appear a moment after
  // this script runs, so early posts wait in order.
  const queue = [];
  let flushTimer = null;
  const handler = () => {
    const w = window.webkit;
    const h = w && w.messageHandlers && w.messageHandlers.telEmbed;
    return h && typeof h.postMessage === 'function' ? h : null;
  };
  const flush = () => {
    const h = handler();
    if (!h) return false;
    while (queue.length) h.postMessage(queue.shift());
    return true;
  };
  T.post = function (body) {
    queue.push(body);
    if (flush() || flushTimer) return;
    let tries = 0;
    flushTimer = setInterval(() => {
      if (flush() || ++tries > 600) {
        clearInterval(flushTimer);
        flushTimer = null;
      }
    }, 50);
  };

  // The reject lists: codec tokens (a codec matches a token it equals or that
  // it extends with "."), and patterns. Locked lists are copied now and the
  // globals frozen, so nothing in the page can loosen them.
  const list = (v) => (Array.isArray(v) ? v.map((s) => String(s)) : []);
  const locked = window.__telCodecRejectsLocked === true;
  const lockedTokens = list(window.__telCodecRejects);
  const lockedPatterns = list(window.__telCodecRejectPatterns);
  if (locked) {
    for (const [name, value] of [['__telCodecRejects', lockedTokens], ['__telCodecRejectPatterns', lockedPatterns],
                                 ['__telCodecRejectsLocked', true]]) {
      try {
        Object.defineProperty(window, name, {value: Object.freeze(Array.isArray(value) ? value.slice() : value),
                                             writable: false, configurable: false});
      } catch (e) { /* already fixed */ }
    }
  }
  const tokens = () => (locked ? lockedTokens : list(window.__telCodecRejects)).map((s) => s.toLowerCase());
  const patterns = () => {
    const out = [];
    for (const p of locked ? lockedPatterns : list(window.__telCodecRejectPatterns)) {
      try { out.push(new RegExp(p)); } catch (e) { /* a pattern this engine cannot read */ }
    }
    return out;
  };

  // The codecs named by a MIME type: its codecs parameter, else nothing.
  const codecsOf = (type) => {
    const m = /codecs\s*=\s*"?([^";]*)"?/i.exec(String(type || ''));
    return m ? m[1].split(',').map((c) => c.trim()).filter(Boolean) : [];
  };
  const refusedFamilies = {av1: false, vp9: false};
  let softTimer = null;
  const noteRefusal = (codec) => {
    const c = codec.toLowerCase();
    const before = refusedFamilies.av1 + ':' + refusedFamilies.vp9;
    if (c.startsWith('av01')) refusedFamilies.av1 = true;
    if (c.startsWith('vp09') || c === 'vp9' || c.startsWith('vp9.')) refusedFamilies.vp9 = true;
    if (before === refusedFamilies.av1 + ':' + refusedFamilies.vp9 || softTimer) return;
    softTimer = setTimeout(() => {
      softTimer = null;
      T.post('decode:soft:' + (refusedFamilies.av1 ? 1 : 0) + ':' + (refusedFamilies.vp9 ? 1 : 0));
    }, 0);
  };
  T.codecRejected = (type) => {
    const list = tokens();
    const res = patterns();
    for (const codec of codecsOf(type)) {
      const c = codec.toLowerCase();
      if (list.some((t) => c === t || c.startsWith(t + '.')) || res.some((r) => r.test(codec))) {
        noteRefusal(codec);
        return true;
      }
    }
    return false;
  };

  // Every way a player asks whether a codec plays.
  const wrapSupport = (owner, name) => {
    if (!owner || typeof owner[name] !== 'function') return;
    const original = owner[name];
    owner[name] = function (type) {
      return T.codecRejected(type) ? false : original.apply(this, arguments);
    };
  };
  wrapSupport(window.MediaSource, 'isTypeSupported');
  wrapSupport(window.ManagedMediaSource, 'isTypeSupported');
  if (window.HTMLMediaElement) {
    const canPlay = HTMLMediaElement.prototype.canPlayType;
    HTMLMediaElement.prototype.canPlayType = function (type) {
      return T.codecRejected(type) ? '' : canPlay.apply(this, arguments);
    };
  }
  const caps = navigator.mediaCapabilities;
  if (caps && typeof caps.decodingInfo === 'function') {
    const decodingInfo = caps.decodingInfo.bind(caps);
    T.decodingInfo = decodingInfo;  // the true answers, for the hardware report
    caps.decodingInfo = function (config) {
      const type = config && config.video && config.video.contentType;
      if (type && T.codecRejected(type)) {
        return Promise.resolve({supported: false, smooth: false, powerEfficient: false});
      }
      return decodingInfo(config);
    };
  }
})();
