// Volume on the window's 0 to 100 scale: set, faded in and out, silenced.
(function () {
  'use strict';
  const T = window.__tel;
  if (!T || T.volumePart) return;
  T.volumePart = true;

  let fade = null;
  const stopFade = () => {
    if (fade) clearInterval(fade);
    fade = null;
    T.fading = false;
  };
  const clamp = (v) => Math.max(0, Math.min(100, Math.round(Number(v) || 0)));

  // The media element carries the sound; the player element, when it has the
  // functions, is kept in step so it does not put its own level back.
  T.applyVolume = (level, quietly) => {
    const m = T.media();
    if (!m) return;
    const v = clamp(level);
    if (!quietly) T.expectAudio(false, v);
    const setVolume = T.fn('setVolume');
    if (setVolume) {
      try {
        setVolume(v);
        if (v > 0) T.call('unMute');
      } catch (e) { /* the media element below still takes it */ }
    }
    m.volume = v / 100;
    if (m.muted) m.muted = false;
  };
  // Levels follow the clock, not the count of timer turns: a page out of
  // sight gets its timers late, and a fade still ends on time.
  const ramp = (from, to, ms, done) => {
    stopFade();
    const length = Math.max(0, Number(ms) || 0);
    const start = performance.now();
    T.fading = true;
    T.applyVolume(from, true);
    const step = () => {
      const t = length > 0 ? (performance.now() - start) / length : 1;
      if (t >= 1) {
        stopFade();
        T.applyVolume(to);
        if (done) done();
        return;
      }
      T.applyVolume(from + (to - from) * t, true);
    };
    fade = setInterval(step, 16);
  };

  window.setEmbedVolume = function (level) {
    stopFade();
    T.applyVolume(level);
  };
  window.fadeEmbedVolumeIn = function (ms, level) {
    const m = T.media();
    const from = m && !m.muted ? Math.round(m.volume * 100) : 0;
    ramp(Math.min(from, clamp(level)), clamp(level), ms);
  };
  window.fadeEmbedVolumeOut = function (ms) {
    const m = T.media();
    ramp(m && !m.muted ? Math.round(m.volume * 100) : 0, 0, ms);
  };
  window.muteAndPauseEmbedVideo = function () {
    stopFade();
    const m = T.media();
    if (!m) return;
    T.expectAudio(true, null);
    m.muted = true;
    m.pause();
  };
  // Before the page is left or replaced: nothing more may be heard from it.
  window.stopEmbedAudio = function () {
    stopFade();
    for (const m of document.querySelectorAll('video, audio')) {
      m.muted = true;
      m.pause();
    }
  };
})();
