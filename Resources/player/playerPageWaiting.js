// Waiting: the page shows a stream's waiting slate (a stream not yet begun).
(function () {
  'use strict';
  const T = window.__tel;
  if (!T || T.waitingPart) return;
  T.waitingPart = true;

  let waiting = false;
  const visible = (el) => !!el && el.getClientRects().length > 0 && getComputedStyle(el).display !== 'none';
  const check = () => {
    const data = T.local ? null : T.call('videoData');
    const upcoming = !!(data && data.isUpcoming === true);
    const v = upcoming || visible(document.querySelector(T.SEL.waitingSlate));
    if (v === waiting) return;
    waiting = v;
    T.post('playback:waiting:' + (v ? 1 : 0));
  };
  if (!T.local) setInterval(check, 1000);
})();
