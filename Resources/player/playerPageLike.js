// Like: the viewer's like of the video, read from and given through the
// page's like button.
(function () {
  'use strict';
  const T = window.__tel;
  if (!T || T.likePart) return;
  T.likePart = true;

  const button = () => {
    for (const s of T.SEL.likeButton) {
      const b = document.querySelector(s);
      if (b) return b;
    }
    return null;
  };
  const state = () => {
    const b = button();
    if (!b) return 'unavailable';
    const pressed = b.getAttribute('aria-pressed');
    if (pressed === 'true') return 'on';
    if (pressed === 'false') return 'off';
    return 'unavailable';
  };
  window.readEmbedLike = function () {
    const s = state();
    if (s === 'unavailable' && !T.local) T.missing('likeButton');
    T.post('like:' + s);
  };
  window.likeEmbedVideo = function () {
    const b = button();
    if (b && b.getAttribute('aria-pressed') === 'false') b.click();
    setTimeout(window.readEmbedLike, 300);
  };
})();
