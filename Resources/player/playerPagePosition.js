// Position: reports of where the video is and why, seeking on request, the
// end of a video, and a video that starts over by itself.
(function () {
  'use strict';
  const T = window.__tel;
  if (!T || T.positionPart) return;
  T.positionPart = true;

  const TICK_MS = 5000;
  const report = (reason) => {
    const m = T.media();
    const id = T.videoId();
    if (!m || T.adShowing() || !T.validId(id) || !(m.currentTime > 0)) return;
    let text = 'playback:position:' + T.num(m.currentTime) + ':' + id + ':' + reason;
    if (T.finite(m.duration) && m.duration > 0) text += ':' + T.num(m.duration);
    T.post(text);
  };
  T.reportPosition = report;

  setInterval(() => {
    const m = T.media();
    if (m && !m.paused && !m.ended) report('tick');
  }, TICK_MS);
  T.onMedia('pause', (e, m) => {
    if (!m.ended) report('pause');
  });
  T.onMedia('seeked', () => report('seeked'));
  T.onMedia('ratechange', () => report('rate'));
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') report('hide');
  });
  window.addEventListener('pagehide', () => report('unload'));

  T.onMedia('ended', () => {
    const id = T.videoId();
    if (!T.adShowing() && T.validId(id)) T.post('playback:done:' + id);
  });

  window.embedPositionNow = function () {
    const m = T.media();
    return {t: m && T.finite(m.currentTime) ? m.currentTime : 0, id: T.videoId()};
  };

  // A seek past the end (or before the start) is refused and said, so the
  // application can drop a remembered position the video no longer has.
  window.seekEmbedTo = function (seconds) {
    const m = T.media();
    const s = Number(seconds);
    if (!m || !T.finite(s)) return;
    const apply = () => {
      const d = m.duration;
      if (s < 0 || (T.finite(d) && d > 0 && s >= d - 0.5)) {
        T.post('playback:seekrefused:' + T.num(s) + ':' + T.num(T.finite(d) ? d : 0));
        return;
      }
      m.currentTime = s;
    };
    if (m.readyState >= 1) apply();
    else m.addEventListener('loadedmetadata', apply, {once: true});
  };

  // The site's player sometimes loads the same video again and starts it
  // from the beginning; the place it had reached is taken back.
  let reached = {id: null, seconds: 0};
  let restartFrom = null;
  T.onMedia('timeupdate', (e, m) => {
    if (T.adShowing() || T.isLive()) return;
    const id = T.videoId();
    if (m.currentTime > 0 && !m.seeking) reached = {id: id, seconds: m.currentTime};
  });
  T.onMedia('seeking', (e, m) => {
    if (!T.adShowing()) reached = {id: T.videoId(), seconds: m.currentTime};
  });
  T.onMedia('ended', () => {
    reached = {id: null, seconds: 0};
  });
  T.onMedia('loadstart', () => {
    if (T.adShowing() || T.hopping) return;
    const id = T.videoId();
    restartFrom = reached.id === id && reached.seconds > 5 ? reached.seconds : null;
  });
  T.onMedia('loadedmetadata', (e, m) => {
    if (restartFrom === null || T.adShowing()) return;
    const at = restartFrom;
    restartFrom = null;
    if (m.currentTime < at - 2 && !(T.finite(m.duration) && at >= m.duration - 0.5)) {
      m.currentTime = at;
      T.post('playback:restart:' + T.num(at));
    }
  });
})();
