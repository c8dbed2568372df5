// Navigate: switching the page's player to another video without loading a
// new page, and the site's own in-page navigations.
(function () {
  'use strict';
  const T = window.__tel;
  if (!T || T.navigatePart) return;
  T.navigatePart = true;

  let hop = null;
  const arrive = () => {
    if (!hop || T.adShowing() || T.videoId() !== hop.id) return;
    const ms = Math.max(0, Math.round(performance.now() - hop.at));
    const id = hop.id;
    clearTimeout(hop.timer);
    hop = null;
    T.hopping = false;
    T.post('spa:arrived:' + id + ':' + ms);
  };
  const refuse = (reason) => {
    if (hop) clearTimeout(hop.timer);
    hop = null;
    T.hopping = false;
    T.post('spa:refused:' + reason);
  };
  T.onMedia('loadeddata playing', (e, m) => {
    if (hop && m.readyState >= 2) arrive();
  });

  window.navigateEmbedTo = function (id) {
    if (!T.validId(id)) return refuse('badId');
    if (T.local) return refuse('localPage');
    const load = T.fn('loadVideoById');
    if (!load) return refuse('noPlayerApi');
    if (hop) clearTimeout(hop.timer);
    hop = {id: id, at: performance.now(), timer: setTimeout(() => refuse('timeout'), 10000)};
    T.hopping = true;
    try {
      load(id);
    } catch (e) {
      return refuse('loadFailed');
    }
    // A player that already had the video ready arrives at once.
    const m = T.media();
    if (m && m.readyState >= 2 && T.videoId() === id) setTimeout(arrive, 0);
  };

  // The site's own navigation within the page.
  document.addEventListener('yt-navigate-finish', () => {
    const states = {loading: 0, interactive: 1, complete: 2};
    const p = T.player();
    const inBody = !!(p && document.body && document.body.contains(p));
    T.post('playback:navfinish:' + (states[document.readyState] ?? 0) + ':' + (inBody ? 1 : 0));
  });
})();
