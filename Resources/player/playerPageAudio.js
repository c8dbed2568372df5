// Audio reports: the page's sound as the viewer hears it, marked "ours" when
// it is the change the application asked for.
(function () {
  'use strict';
  const T = window.__tel;
  if (!T || T.audioPart) return;
  T.audioPart = true;

  let expected = null;
  T.expectAudio = (muted, level) => {
    expected = {muted: muted, level: level, until: Date.now() + 1500};
  };
  let last = '';
  const report = (m) => {
    const muted = m.muted;
    const level = Math.round(m.volume * 100);
    const text = muted ? 'audio:muted' : 'audio:unmuted:' + level;
    const ours = !!expected && Date.now() <= expected.until && expected.muted === muted &&
                 (muted || expected.level === level);
    if (ours) expected = null;
    if (text === last && !ours) return;
    last = text;
    T.post(ours ? text + ':ours' : text);
  };
  T.onMedia('volumechange', (e, m) => {
    // A fade reports once, at its end.
    if (T.fading) return;
    // The player element and the media element may both announce one change.
    Promise.resolve().then(() => report(m));
  });

  // The site's stable-volume option changes the loudness under the window's
  // own volume: it is unticked when the page offers it, and said once.
  let unticked = false;
  const untickStableVolume = () => {
    if (unticked) return;
    for (const item of document.querySelectorAll(T.SEL.stableVolume)) {
      if (!/stable volume/i.test(item.textContent || '')) continue;
      if (item.getAttribute('aria-checked') === 'true') {
        item.click();
        unticked = true;
        T.post('audio:stablevolume:off');
      }
      return;
    }
  };
  T.untickStableVolume = untickStableVolume;
})();
