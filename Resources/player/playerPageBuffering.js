// Buffering: whether playback waits for data, and the page's own spinner.
(function () {
  'use strict';
  const T = window.__tel;
  if (!T || T.bufferingPart) return;
  T.bufferingPart = true;

  let buffering = false;
  const set = (v) => {
    if (v === buffering || T.adShowing()) return;
    buffering = v;
    T.post('playback:buffering:' + (v ? 1 : 0));
  };
  T.onMedia('waiting', (e, m) => {
    if (!m.paused) set(true);
  });
  T.onMedia('stalled', (e, m) => {
    if (!m.paused && m.readyState < 3) set(true);
  });
  T.onMedia('playing canplaythrough seeked pause ended emptied', () => set(false));
  T.onAdEnd(() => {
    const m = T.media();
    if (m && m.readyState >= 3) set(false);
  });

  window.setEmbedSpinnerHidden = function (hidden) {
    T.setRule('spinner', hidden ? T.SEL.spinner + ' { display: none !important; }' : '');
  };
})();
