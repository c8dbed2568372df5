// Playback: whether the video plays (first frame, stops, settled), its rate
// and its quality, and the quality the application asks for.
(function () {
  'use strict';
  const T = window.__tel;
  if (!T || T.playbackPart) return;
  T.playbackPart = true;

  // Played: 1 at the first frame of a load and whenever playback goes on
  // again, 0 when it stops. Settled: once per load, when the picture has run
  // a little without stalling.
  let played = null;
  let settled = false;
  let startedAt = null;
  const setPlayed = (v) => {
    if (played === v) return;
    played = v;
    T.post('playback:played:' + (v ? 1 : 0));
  };
  T.playing = () => played === true;
  const frameShown = (m) => {
    if (T.adShowing()) return;
    if (startedAt === null) startedAt = m.currentTime;
    setPlayed(true);
  };
  T.notePlaying = frameShown;
  // The first frame on screen, where the engine can say so; else (or when it
  // draws nothing, as offscreen) the clock moving on.
  let awaitingFrame = false;
  T.onMedia('playing', (e, m) => {
    if (T.adShowing()) return;
    if (played !== true && typeof m.requestVideoFrameCallback === 'function') {
      awaitingFrame = true;
      m.requestVideoFrameCallback(() => {
        if (awaitingFrame) frameShown(m);
        awaitingFrame = false;
      });
      return;
    }
    frameShown(m);
  });
  T.onMedia('timeupdate', (e, m) => {
    if (!awaitingFrame || m.paused || T.adShowing()) return;
    awaitingFrame = false;
    frameShown(m);
  });
  T.onMedia('pause ended emptied', () => {
    awaitingFrame = false;
    if (!T.adShowing()) setPlayed(false);
  });
  T.onMedia('loadstart', () => {
    if (T.adShowing()) return;
    settled = false;
    startedAt = null;
  });
  T.onMedia('timeupdate', (e, m) => {
    if (settled || played !== true || startedAt === null || T.adShowing()) return;
    if (m.currentTime - startedAt >= 0.3 && m.readyState >= 3 && !m.paused) {
      settled = true;
      T.post('playback:settled:1');
    }
  });

  // Rate and quality. A report is "ours" when it is the change the
  // application asked for a moment before.
  let asked = {rate: null, quality: null, until: 0};
  let lastRate = null;
  T.onMedia('ratechange', (e, m) => {
    if (T.adShowing() || !(m.playbackRate > 0) || m.playbackRate === lastRate) return;
    lastRate = m.playbackRate;
    const ours = asked.rate === m.playbackRate && Date.now() <= asked.until;
    T.post('playback:rate:' + T.num(m.playbackRate) + (ours ? ':ours' : ''));
  });

  let quality = null;
  let codec = null;
  let floor = null;
  T.currentQuality = () => {
    const m = T.media();
    const fromMedia = m && T.qualityForHeight(Math.min(m.videoHeight, m.videoWidth) || m.videoHeight);
    if (fromMedia) return fromMedia;
    const q = T.call('quality');
    return T.isLadderToken(q) ? q : null;
  };
  T.codecText = () => {
    const stats = T.call('nerdStats');
    if (stats && typeof stats.codecs === 'string' && stats.codecs) return stats.codecs.slice(0, 60);
    return null;
  };
  const checkQuality = () => {
    if (T.adShowing()) return;
    const q = T.currentQuality();
    if (!q || q === quality) return;
    const before = codec;
    const after = T.codecText();
    const from = quality;
    quality = q;
    codec = after;
    const ours = asked.quality === q && Date.now() <= asked.until;
    T.post('playback:quality:' + q + (ours ? ':ours' : ''));
    if (from) {
      T.post('playback:switch:' + JSON.stringify({from: from, to: q, floor: floor || 'none',
                                                  before: before || 'unknown', after: after || 'unknown'}));
    }
  };
  T.onMedia('resize loadedmetadata playing', checkQuality);
  T.onAdEnd(() => {
    const m = T.media();
    if (m && !m.paused && m.readyState >= 2) setPlayed(true);
    checkQuality();
  });

  // setEmbedPlayback(rate, quality, restore): a rate to play at, a quality
  // ceiling, and the same token again when a remembered quality comes back
  // (then the page plays exactly that quality).
  window.setEmbedPlayback = function (rate, ceiling, restore) {
    const m = T.media();
    asked = {rate: null, quality: null, until: Date.now() + 5000};
    if (m && typeof rate === 'number' && rate > 0 && isFinite(rate)) {
      asked.rate = rate;
      m.playbackRate = rate;
    }
    if (typeof ceiling !== 'string' || !T.isLadderToken(ceiling)) return;
    asked.quality = ceiling;
    const pinned = typeof restore === 'string' && restore === ceiling;
    floor = pinned ? ceiling : T.LADDER[0][0];
    // The range setter is the one that still takes effect; the single setter
    // is the older fallback.
    const range = T.fn('qualityRange');
    const single = range ? null : T.fn('setQuality');
    if (!range && !single) return;
    try {
      if (range) range(floor, ceiling); else single(ceiling);
    } catch (e) {
      return;
    }
    const id = T.videoId();
    T.post('playback:ranged:' + ceiling + ':' + (T.validId(id) ? id : '?'));
  };
})();
