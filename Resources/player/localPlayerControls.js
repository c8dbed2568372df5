// The local player page's controls: plays the saved copy that
// window.__telLocal names, with play and pause, a seek bar and the time.
(function () {
  'use strict';
  const config = window.__telLocal || {};
  const stage = document.getElementById('stage');
  const video = document.getElementById('video');
  const toggle = document.getElementById('toggle');
  const seek = document.getElementById('seek');
  const time = document.getElementById('time');
  const title = document.getElementById('title');
  const problem = document.getElementById('problem');
  if (!stage || !video) return;

  if (typeof config.title === 'string') {
    title.textContent = config.title;
    document.title = config.title;
  }
  if (typeof config.src === 'string' && config.src) {
    video.src = config.src;
  } else {
    stage.classList.add('failed');
    problem.textContent = 'No saved copy was given to this page.';
  }

  const clock = (s) => {
    if (!isFinite(s) || s < 0) s = 0;
    const whole = Math.floor(s);
    const h = Math.floor(whole / 3600);
    const m = Math.floor((whole % 3600) / 60);
    const sec = String(whole % 60).padStart(2, '0');
    return h > 0 ? h + ':' + String(m).padStart(2, '0') + ':' + sec : m + ':' + sec;
  };
  let dragging = false;
  const show = () => {
    const d = video.duration;
    time.textContent = clock(video.currentTime) + ' / ' + clock(d);
    if (!dragging && isFinite(d) && d > 0) seek.value = String(Math.round((video.currentTime / d) * 1000));
    stage.classList.toggle('paused', video.paused);
    toggle.innerHTML = video.paused ? '&#9654;' : '&#10074;&#10074;';
    toggle.setAttribute('aria-label', video.paused ? 'Play' : 'Pause');
  };
  for (const type of ['timeupdate', 'durationchange', 'play', 'pause', 'ended', 'loadedmetadata']) {
    video.addEventListener(type, show);
  }
  video.addEventListener('error', () => {
    stage.classList.add('failed');
    problem.textContent = 'This saved copy cannot be played.';
  });

  const playOrPause = () => {
    if (video.paused || video.ended) video.play().catch(() => {});
    else video.pause();
  };
  toggle.addEventListener('click', playOrPause);
  video.addEventListener('click', playOrPause);
  seek.addEventListener('input', () => {
    dragging = true;
    const d = video.duration;
    if (isFinite(d) && d > 0) time.textContent = clock((Number(seek.value) / 1000) * d) + ' / ' + clock(d);
  });
  seek.addEventListener('change', () => {
    dragging = false;
    const d = video.duration;
    if (isFinite(d) && d > 0) video.currentTime = (Number(seek.value) / 1000) * d;
  });

  document.addEventListener('keydown', (e) => {
    if (e.target && e.target.tagName === 'INPUT' && e.key !== ' ') return;
    if (e.key === ' ' || e.key === 'k') playOrPause();
    else if (e.key === 'ArrowLeft') video.currentTime = Math.max(0, video.currentTime - 5);
    else if (e.key === 'ArrowRight') video.currentTime = Math.min(video.duration || 0, video.currentTime + 5);
    else return;
    e.preventDefault();
  });

  // The controls show while the pointer moves over the page.
  let idle = null;
  const active = () => {
    stage.classList.add('active');
    clearTimeout(idle);
    idle = setTimeout(() => stage.classList.remove('active'), 2000);
  };
  document.addEventListener('mousemove', active);
  document.addEventListener('mouseleave', () => stage.classList.remove('active'));
  show();
})();
