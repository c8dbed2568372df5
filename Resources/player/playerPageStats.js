// Statistics while the application watches them, the dropped-frame sampler
// that feeds the decode governor, and what decodes in hardware.
(function () {
  'use strict';
  const T = window.__tel;
  if (!T || T.statsPart) return;
  T.statsPart = true;

  const frames = (m) => {
    if (m && typeof m.getVideoPlaybackQuality === 'function') {
      const q = m.getVideoPlaybackQuality();
      return {total: q.totalVideoFrames || 0, dropped: q.droppedVideoFrames || 0};
    }
    if (m && typeof m.webkitDecodedFrameCount === 'number') {
      return {total: m.webkitDecodedFrameCount, dropped: m.webkitDroppedFrameCount || 0};
    }
    return null;
  };
  const bufferedAhead = (m) => {
    const b = m.buffered;
    for (let i = 0; b && i < b.length; i++) {
      if (b.start(i) <= m.currentTime + 0.1 && m.currentTime <= b.end(i)) return b.end(i) - m.currentTime;
    }
    return 0;
  };
  const megabits = (text) => {
    // "Connection Speed" of the statistics panel, in Kbps.
    const match = /([\d.,]+)\s*Kbps/i.exec(String(text || ''));
    return match ? Number(match[1].replace(/,/g, '')) / 1000 : null;
  };

  let statsTimer = null;
  let previous = null;
  const sample = () => {
    const m = T.media();
    if (!m || T.adShowing()) return;
    const now = performance.now();
    const f = frames(m);
    const s = {rate: m.playbackRate, rs: m.readyState, ns: m.networkState, buf: bufferedAhead(m)};
    if (m.videoWidth > 0) {
      s.vw = m.videoWidth;
      s.vh = m.videoHeight;
    }
    if (f) {
      s.tf = f.total;
      s.df = f.dropped;
      if (previous && previous.f && now > previous.at && !m.paused) {
        const fps = ((f.total - previous.f.total) * 1000) / (now - previous.at);
        if (fps >= 0) {
          s.fps = Math.round(fps * 10) / 10;
          s.vfps = Math.round(fps);
        }
      }
    }
    previous = {at: now, f: f};
    const q = T.currentQuality();
    if (q) s.q = q;
    const levels = T.local ? null : T.call('qualities');
    const best = Array.isArray(levels) ? levels.find((l) => T.isLadderToken(l)) : null;
    if (best || q) s.qb = best || q;
    const id = T.videoId();
    if (id) s.id = id;
    const codec = T.local ? null : T.codecText();
    if (codec) s.cod = codec;
    const nerd = T.local ? null : T.call('nerdStats');
    const dl = nerd && megabits(nerd.bandwidth_kbps || nerd.connection_speed);
    if (dl !== null && dl !== undefined && isFinite(dl)) s.dl = Math.round(dl * 100) / 100;
    for (const key of ['buf', 'rate']) s[key] = Math.round(s[key] * 1000) / 1000;
    T.post('playback:stats:' + JSON.stringify(s));
  };
  window.watchEmbedStats = function (on) {
    if (statsTimer) clearInterval(statsTimer);
    statsTimer = null;
    previous = null;
    if (on === true) {
      sample();
      statsTimer = setInterval(sample, 1000);
    }
  };

  // Dropped frames over the last two seconds of playback: said while frames
  // drop, and once more when they stop.
  const WINDOW_MS = 2000;
  let samplerTimer = null;
  let last = null;
  let dropping = false;
  const sampleDropped = () => {
    const m = T.media();
    const f = frames(m);
    if (!f || T.adShowing() || m.paused) {
      last = f;
      return;
    }
    if (last && f.total > last.total) {
      const total = f.total - last.total;
      const dropped = Math.max(0, f.dropped - last.dropped);
      const ratio = Math.min(1, dropped / total);
      if (dropped > 0 || dropping) T.post('decode:dropped:' + T.num(ratio) + ':' + total);
      dropping = dropped > 0;
    }
    last = f;
  };
  let hardwareSaid = false;
  const reportHardware = () => {
    if (hardwareSaid || typeof T.decodingInfo !== 'function') return;
    hardwareSaid = true;
    const ask = (codec) => T.decodingInfo({type: 'media-source', video: {
      contentType: 'video/webm; codecs="' + codec + '"', width: 1920, height: 1080, bitrate: 4000000, framerate: 30,
    }}).then((r) => !!(r && r.supported && r.powerEfficient), () => false);
    Promise.all([ask('av01.0.08M.08'), ask('vp09.00.40.08')]).then(([av1, vp9]) => {
      T.post('decode:hw:' + (av1 ? 1 : 0) + ':' + (vp9 ? 1 : 0));
    });
  };
  window.watchEmbedSampler = function (on) {
    if (samplerTimer) clearInterval(samplerTimer);
    samplerTimer = null;
    last = null;
    dropping = false;
    if (on === true) {
      reportHardware();
      samplerTimer = setInterval(sampleDropped, WINDOW_MS);
    }
  };
})();
