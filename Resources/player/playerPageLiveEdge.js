// Live edge: how far a live stream plays behind its edge, whether it is at
// the edge, and the way back to it.
(function () {
  'use strict';
  const T = window.__tel;
  if (!T || T.liveEdgePart) return;
  T.liveEdgePart = true;

  const EDGE_SECONDS = 3;
  let atEdge = null;
  const check = () => {
    const m = T.media();
    if (!m || T.adShowing() || !T.isLive() || m.readyState < 1) return;
    const edge = T.liveEdge();
    if (edge === null) return;
    const behind = Math.max(0, edge - m.currentTime);
    T.post('live:behind:' + T.num(behind));
    const head = T.local ? null : T.fn('atLiveHead');
    let v = behind <= EDGE_SECONDS;
    if (head) {
      try { v = head() === true; } catch (e) { /* keep the media element's answer */ }
    }
    if (v === atEdge) return;
    atEdge = v;
    T.post('live:edge:' + (v ? 1 : 0));
  };
  setInterval(check, 2000);
  T.onMedia('seeked', check);

  window.seekEmbedToLive = function () {
    const m = T.media();
    if (!m) return;
    const seek = T.local ? null : T.fn('seekToLiveHead');
    if (seek) {
      try {
        seek();
      } catch (e) {
        return;
      }
    } else {
      const edge = T.liveEdge();
      if (edge === null) return;
      m.currentTime = Math.max(0, edge - 1);
    }
    if (m.paused) m.play().catch(() => {});
  };
})();
