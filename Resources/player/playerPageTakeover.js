// Takeover: the last part. Hooks the player's errors and ads, adopts a video
// that already plays, and says "ready" once the page takes calls.
(function () {
  'use strict';
  const T = window.__tel;
  if (!T || T.takeoverPart) return;
  T.takeoverPart = true;

  // The media element's own errors, with the element's code and message.
  T.onMedia('error', (e, m) => {
    if (T.adShowing() || !m.error) return;
    const text = String(m.error.message || '').replace(/[\r\n]+/g, ' ').slice(0, 200);
    T.post('playback:mediaerror:' + m.error.code + ':' + text);
  });

  // The player's error codes and the error text it shows go out as they are:
  // the application knows the site's wordings.
  let hookedPlayer = null;
  let shownError = '';
  const errorObserver = new MutationObserver(() => {
    const el = document.querySelector(T.SEL.errorText);
    const text = el ? (el.textContent || '').trim() : '';
    if (text && text !== shownError && el.getClientRects().length > 0) T.post(text);
    shownError = text;
  });
  // The ad class comes and goes on the player element.
  let ad = false;
  const adObserver = new MutationObserver(() => {
    const now = T.adShowing();
    if (now === ad) return;
    ad = now;
    if (!now) for (const hook of T.adEndHooks) hook();
  });
  const hookPlayer = () => {
    const p = T.player();
    if (!p || p === hookedPlayer) return;
    hookedPlayer = p;
    ad = T.adShowing();
    adObserver.disconnect();
    adObserver.observe(p, {attributes: true, attributeFilter: ['class']});
    errorObserver.disconnect();
    errorObserver.observe(p, {subtree: true, childList: true, characterData: true});
    const listen = T.fn('addEventListener');
    if (listen) {
      listen('onError', (code) => {
        if (typeof code === 'number' && !T.adShowing()) T.post(code);
      });
    }
  };

  let ready = false;
  const becomeReady = () => {
    if (ready || !T.media()) return false;
    ready = true;
    hookPlayer();
    if (!T.local && !T.player()) T.missing('player');
    const m = T.media();
    // Scripts that arrive while the video already plays take it as it is.
    if (!m.paused && m.readyState >= 2 && !T.adShowing()) T.post('playback:adopted:1');
    T.post('ready');
    if (!m.paused && m.readyState >= 2 && !T.adShowing() && T.notePlaying) T.notePlaying(m);
    return true;
  };
  if (!becomeReady()) {
    const observer = new MutationObserver(() => {
      if (becomeReady()) {
        observer.disconnect();
        clearTimeout(giveUp);
      }
    });
    observer.observe(document.documentElement, {childList: true, subtree: true});
    const giveUp = setTimeout(() => {
      if (ready) return;
      observer.disconnect();
      T.missing('media');
    }, 15000);
  }
  // A page that swaps its player element later is hooked again.
  if (!T.local) setInterval(hookPlayer, 2000);
})();
