// Menus: while the page's own menu is open, the window lets the scroll wheel
// reach the page; a quality picked there is the viewer's own.
(function () {
  'use strict';
  const T = window.__tel;
  if (!T || T.menusPart) return;
  T.menusPart = true;

  let open = false;
  const shown = (el) => el.getClientRects().length > 0 && getComputedStyle(el).display !== 'none' &&
                        getComputedStyle(el).visibility !== 'hidden';
  const check = () => {
    const v = Array.from(document.querySelectorAll(T.SEL.menus)).some(shown);
    if (v && T.untickStableVolume) T.untickStableVolume();
    if (v === open) return;
    open = v;
    T.post(v ? 'menu:open' : 'menu:closed');
  };
  let queued = false;
  const observer = new MutationObserver(() => {
    if (queued) return;
    queued = true;
    requestAnimationFrame(() => {
      queued = false;
      check();
    });
  });
  let watched = null;
  const watch = () => {
    const p = T.player();
    if (!p || p === watched) return;
    watched = p;
    observer.disconnect();
    observer.observe(p, {subtree: true, childList: true, attributes: true, attributeFilter: ['style', 'class', 'hidden']});
  };
  if (!T.local) {
    watch();
    setInterval(watch, 2000);
  }
})();
