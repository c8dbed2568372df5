// Telvane player page, document end: the shared table and helpers of the
// parts that follow. Everything the parts look up in the page is named here,
// so a change of the site's page is mended in one place.
(function () {
  'use strict';
  const T = (window.__tel = window.__tel || {});
  if (T.page) return;
  T.page = true;
  // Without the boot script (a page set that lacks it) posts go straight out.
  if (typeof T.post !== 'function') {
    T.post = (body) => {
      const w = window.webkit;
      const h = w && w.messageHandlers && w.messageHandlers.telEmbed;
      if (h && typeof h.postMessage === 'function') h.postMessage(body);
    };
  }

  // Selectors, in the order they are tried.
  T.SEL = {
    player: ['#movie_player', '.html5-video-player'],
    media: ['video.html5-main-video', 'video.video-stream', 'video'],
    playerHost: 'ytd-player',
    spinner: '.ytp-spinner',
    waitingSlate: '.ytp-offline-slate',
    errorText: '.ytp-error-content-wrap-reason, .ytp-error .ytp-error-content',
    menus: '.ytp-settings-menu, .ytp-popup.ytp-contextmenu',
    stableVolume: '.ytp-menuitem[role="menuitemcheckbox"]',
    likeButton: ['like-button-view-model button', '#segmented-like-button button',
                 'ytd-toggle-button-renderer#like-button button', 'button[aria-label^="like" i][aria-pressed]'],
  };
  // Player element classes.
  T.CLASS = {ad: 'ad-showing'};
  // Functions of the player element, each tested before use.
  T.FN = {
    state: 'getPlayerState',
    qualities: 'getAvailableQualityLevels',
    quality: 'getPlaybackQuality',
    qualityRange: 'setPlaybackQualityRange',
    setQuality: 'setPlaybackQuality',
    videoData: 'getVideoData',
    atLiveHead: 'isAtLiveHead',
    seekToLiveHead: 'seekToLiveHead',
    videoStats: 'getVideoStats',
    nerdStats: 'getStatsForNerds',
    mute: 'mute',
    unMute: 'unMute',
    setVolume: 'setVolume',
    loadVideoById: 'loadVideoById',
    addEventListener: 'addEventListener',
  };
  // The ladder of quality tokens, lowest first, with the picture height each stands for.
  T.LADDER = [['tiny', 144], ['small', 240], ['medium', 360], ['large', 480], ['hd720', 720], ['hd1080', 1080],
              ['hd1440', 1440], ['hd2160', 2160], ['hd2880', 2880]];

  const first = (root, selectors) => {
    for (const s of selectors) {
      const el = root && root.querySelector(s);
      if (el) return el;
    }
    return null;
  };
  T.local = !!window.__telLocal;
  T.player = () => first(document, T.SEL.player);
  T.media = () => {
    const p = T.player();
    return (p && first(p, T.SEL.media)) || first(document, T.SEL.media);
  };

  // What the page lacks is said once, instead of failing silently.
  const missing = new Set();
  T.missing = (name) => {
    if (missing.has(name)) return;
    missing.add(name);
    T.post('diag:missing:' + name);
  };
  T.missingNames = () => Array.from(missing);
  // A player function when the element has it; the page's own copy of the
  // site's player is left alone otherwise. A local page has no player element.
  T.fn = (key) => {
    const p = T.player();
    const name = T.FN[key] || key;
    if (p && typeof p[name] === 'function') return p[name].bind(p);
    if (!T.local) T.missing(p ? name : 'player');
    return null;
  };
  T.call = (key, ...args) => {
    const f = T.fn(key);
    if (!f) return undefined;
    try { return f(...args); } catch (e) { return undefined; }
  };

  // Number texts the application reads: plain decimals, never NaN or Infinity.
  T.num = (x) => String(Math.round(Number(x) * 1000) / 1000);
  T.finite = (x) => typeof x === 'number' && isFinite(x);

  T.videoId = () => {
    const data = T.call('videoData');
    if (data && typeof data.video_id === 'string' && data.video_id) return data.video_id;
    if (window.__telLocal && typeof window.__telLocal.videoId === 'string') return window.__telLocal.videoId;
    try { return new URLSearchParams(location.search).get('v') || ''; } catch (e) { return ''; }
  };
  T.validId = (id) => typeof id === 'string' && /^[A-Za-z0-9_-]{6,20}$/.test(id);

  // While an ad plays the media element plays the ad: video reports wait.
  T.adShowing = () => {
    const p = T.player();
    return !!(p && p.classList.contains(T.CLASS.ad));
  };
  T.isLive = () => {
    const data = T.call('videoData');
    if (data && (data.isLive === true || data.isLiveContent === true)) return true;
    const m = T.media();
    return !!(m && m.duration === Infinity);
  };
  T.liveEdge = () => {
    const m = T.media();
    if (!m || !m.seekable || m.seekable.length === 0) return null;
    return m.seekable.end(m.seekable.length - 1);
  };
  T.qualityForHeight = (h) => {
    if (!(h > 0)) return null;
    for (const [token, height] of T.LADDER) if (h <= height) return token;
    return 'hd2880';
  };
  T.isLadderToken = (q) => T.LADDER.some(([token]) => token === q);

  // Media events, caught at the document in the capture phase so that a
  // media element the page swaps in is heard too; only the current one counts.
  T.onMedia = (types, handler) => {
    for (const type of types.split(' ')) {
      document.addEventListener(type, (e) => {
        if (e.target === T.media()) handler(e, e.target);
      }, true);
    }
  };
  // Hooks run when an ad ends, so the parts report the video's state again.
  T.adEndHooks = [];
  T.onAdEnd = (hook) => T.adEndHooks.push(hook);

  // Style switches of the page (spinner, hidden video).
  const style = document.createElement('style');
  style.id = 'telvane-page-style';
  (document.head || document.documentElement).appendChild(style);
  const rules = {};
  T.setRule = (name, css) => {
    if (css) rules[name] = css; else delete rules[name];
    style.textContent = Object.values(rules).join('\n');
  };
  // The window shows the player alone: it fills the view, the rest of the
  // page stays behind it, and the picture keeps its shape (letterboxed).
  if (!T.local) {
    const players = T.SEL.player.join(', ');
    const inPlayer = (selector) => T.SEL.player.map((p) => p + ' ' + selector).join(', ');
    T.setRule('fill', [
      'html, body { overflow: hidden !important; background: #000 !important; }',
      players + ' { position: fixed !important; left: 0 !important; top: 0 !important; width: 100vw !important;' +
        ' height: 100vh !important; z-index: 2147483646 !important; background: #000 !important; }',
      inPlayer('.html5-video-container') + ' { position: absolute !important; left: 0 !important; top: 0 !important;' +
        ' width: 100% !important; height: 100% !important; }',
      inPlayer('video') + ' { position: absolute !important; left: 0 !important; top: 0 !important;' +
        ' width: 100% !important; height: 100% !important; object-fit: contain !important; }',
    ].join('\n'));
  }

  window.playEmbedVideo = function () {
    const m = T.media();
    if (m) m.play().catch(() => {});
  };
  window.pauseEmbedVideo = function () {
    const m = T.media();
    if (m) m.pause();
  };
  window.setEmbedVideoHidden = function (hidden) {
    T.setRule('video', hidden ? T.SEL.media.join(', ') + ' { visibility: hidden !important; }' : '');
  };
  // The pointer over the window: the player shows its controls as if hovered.
  window.setEmbedHover = function (inside) {
    const p = T.player();
    if (!p) return;
    p.dispatchEvent(new MouseEvent(inside ? 'mouseover' : 'mouseout', {bubbles: true}));
    p.dispatchEvent(new MouseEvent(inside ? 'mouseenter' : 'mouseleave'));
  };
})();
