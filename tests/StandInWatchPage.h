#pragma once

// A stand-in for the site's watch page, served by a LoopbackSite: the player
// element tree of the real page with a real clip in its media element, and the
// player element's functions implemented over that media element. It is a
// small page of our own with the same shape; nothing of the site's scripts.
//
//   /watch?v=ID        the page; the clip follows the id: ids beginning "vp9"
//                      play the VP9/Opus clip, ids beginning "live" the long
//                      H.264 clip as a live-like stream (getVideoData().isLive,
//                      isAtLiveHead from the seekable end), others the H.264/AAC
//                      clip. Ids beginning "held" play the long clip as a
//                      live-like stream from /held/, a route a test registers
//                      to hold the bytes back; ids beginning "broken" play
//                      /clips/broken.mp4, bytes no decoder reads; ids beginning
//                      "slate" show a stream that has not started: the media
//                      element gets no source and never plays; ids beginning
//                      "long" play the long clip as an upload; ids beginning
//                      "liveLoop" play it as a live-like stream that loops, so
//                      it never ends (the benchmarks' long runs). "&bare=1"
//                      leaves the player element without its functions.
//   /clips/NAME        the clips of tests/fixtures/clips, with byte ranges.
//
// In the page, window.__standIn lets a test drive it: showAd(true/false)
// plays the other clip as an ad with "ad-showing" on the player element (the
// ad ends by itself at its end; "standin-ad-end" is fired on the document
// just before the class goes), `range` holds the last quality range asked,
// `adShowing` and `navigations` tell what happened.

#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

#include "LoopbackSite.h"

namespace telvane::test {

inline std::string standInWatchPage(const std::string& videoId, bool bare) {
    static const char* const page = R"PAGE(<!DOCTYPE html>
<html lang="en">
<head><meta charset="utf-8"><title>Stand-in watch page</title>
<style>
  body { margin: 0; background: #000; }
  #movie_player { position: relative; width: 640px; height: 360px; }
  .html5-video-container, video { width: 100%; height: 100%; }
  .ytp-spinner { position: absolute; left: 50%; top: 50%; width: 20px; height: 20px; display: none; }
  #movie_player.buffering-mode .ytp-spinner { display: block; }
</style>
</head>
<body>
<ytd-app>
  <div id="content">
    <ytd-player id="ytd-player">
      <div id="movie_player" class="html5-video-player unstarted-mode">
        <div class="html5-video-container">
          <video class="video-stream html5-main-video" playsinline preload="auto"></video>
        </div>
        <div class="ytp-spinner"></div>
      </div>
    </ytd-player>
  </div>
</ytd-app>
<script>
(function () {
  const config = __CONFIG__;
  const player = document.getElementById('movie_player');
  const video = player.querySelector('video');
  const clipFor = (id) => id.startsWith('vp9') ? 'clip-vp9.webm' : id.startsWith('broken') ? 'broken.mp4'
                        : id.startsWith('live') || id.startsWith('held') || id.startsWith('long')
                        ? 'clip-h264-720p-20s.mp4' : 'clip-h264.mp4';
  const srcFor = (id) => (id.startsWith('held') ? '/held/' : '/clips/') + clipFor(id);
  const codecsFor = (id) => id.startsWith('vp9') ? 'vp09.00.10.08 (248) / opus (251)'
                          : 'avc1.42c01e (134) / mp4a.40.2 (140)';
  const standIn = window.__standIn = {videoId: config.videoId, range: null, adShowing: false, navigations: 0};
  const load = (id, start) => {
    standIn.videoId = id;
    if (id.startsWith('slate')) return video.removeAttribute('src');
    video.src = srcFor(id);
    video.loop = id.startsWith('liveLoop');
    if (start > 0) video.addEventListener('loadedmetadata', () => { video.currentTime = start; }, {once: true});
    video.play().catch(() => {});
  };

  // State classes, as the real player keeps them.
  const mode = () => {
    for (const c of ['unstarted-mode', 'playing-mode', 'paused-mode', 'ended-mode', 'buffering-mode']) {
      player.classList.remove(c);
    }
    player.classList.add(video.ended ? 'ended-mode' : video.paused ? 'paused-mode' : 'playing-mode');
  };
  for (const type of ['playing', 'pause', 'ended']) video.addEventListener(type, mode);
  video.addEventListener('waiting', () => player.classList.add('buffering-mode'));

  // Ads: the other clip plays in the same media element under "ad-showing".
  let resumeAt = 0;
  standIn.showAd = (on) => {
    if (on === standIn.adShowing) return;
    if (on) {
      standIn.adShowing = true;
      resumeAt = video.currentTime;
      player.classList.add('ad-showing');
      video.src = '/clips/' + (clipFor(standIn.videoId) === 'clip-vp9.webm' ? 'clip-h264.mp4' : 'clip-vp9.webm');
      video.play().catch(() => {});
      return;
    }
    // The video comes back under the ad class, which goes once it plays again.
    video.src = srcFor(standIn.videoId);
    video.addEventListener('loadedmetadata', () => { video.currentTime = resumeAt; }, {once: true});
    video.addEventListener('playing', () => {
      document.dispatchEvent(new CustomEvent('standin-ad-end'));
      standIn.adShowing = false;
      player.classList.remove('ad-showing');
    }, {once: true});
    video.play().catch(() => {});
  };
  video.addEventListener('ended', () => { if (standIn.adShowing) standIn.showAd(false); });

  if (!config.bare) {
    const api = {};
    const levels = ['hd720', 'large', 'medium', 'small', 'tiny'];
    const live = () => standIn.videoId.startsWith('live') || standIn.videoId.startsWith('held');
    const edge = () => video.seekable.length ? video.seekable.end(video.seekable.length - 1) : 0;
    api.getPlayerState = () => video.ended ? 0 : video.readyState < 3 && !video.paused ? 3
                             : video.paused ? (video.currentTime > 0 ? 2 : -1) : 1;
    api.getAvailableQualityLevels = () => levels.concat(['auto']);
    api.getPlaybackQuality = () => standIn.range ? standIn.range[1] : 'medium';
    api.setPlaybackQualityRange = (min, max) => { standIn.range = [min, max]; };
    api.setPlaybackQuality = (q) => { standIn.range = [q, q]; };
    api.getCurrentTime = () => video.currentTime;
    api.getDuration = () => isFinite(video.duration) ? video.duration : 0;
    api.seekTo = (s) => { video.currentTime = s; };
    api.getVideoData = () => ({video_id: standIn.videoId, title: 'Stand-in ' + standIn.videoId,
                               author: 'Stand-in channel', isLive: live(), isLiveContent: live()});
    api.isAtLiveHead = () => live() && video.currentTime >= edge() - 2;
    api.seekToLiveHead = () => { video.currentTime = Math.max(0, edge() - 0.5); };
    api.getVideoStats = () => ({live: live() ? 'live' : '', lat: live() ? Math.max(0, edge() - video.currentTime) : 0});
    api.getStatsForNerds = () => {
      let ahead = 0;
      for (let i = 0; i < video.buffered.length; i++) {
        if (video.buffered.start(i) <= video.currentTime && video.currentTime <= video.buffered.end(i)) {
          ahead = video.buffered.end(i) - video.currentTime;
        }
      }
      return {codecs: codecsFor(standIn.videoId), resolution: video.videoWidth + 'x' + video.videoHeight,
              buffer_health_seconds: ahead.toFixed(2) + ' s', bandwidth_kbps: '2,000 Kbps'};
    };
    api.mute = () => { video.muted = true; };
    api.unMute = () => { video.muted = false; };
    api.isMuted = () => video.muted;
    api.setVolume = (v) => { video.volume = Math.max(0, Math.min(100, v)) / 100; };
    api.getVolume = () => Math.round(video.volume * 100);
    api.playVideo = () => { video.play().catch(() => {}); };
    api.pauseVideo = () => video.pause();
    api.loadVideoById = (id, start) => {
      standIn.navigations += 1;
      document.dispatchEvent(new CustomEvent('yt-navigate-start'));
      history.pushState({}, '', '/watch?v=' + encodeURIComponent(id));
      load(id, start || 0);
      video.addEventListener('loadeddata', () => document.dispatchEvent(new CustomEvent('yt-navigate-finish')),
                             {once: true});
    };
    // The player's own events ("onStateChange", "onError") beside the DOM's.
    const listeners = {};
    const domListen = player.addEventListener.bind(player);
    api.addEventListener = (type, fn) => {
      if (typeof type === 'string' && type.startsWith('on')) (listeners[type] = listeners[type] || []).push(fn);
      else domListen(type, fn);
    };
    const fire = (type, value) => (listeners[type] || []).forEach((fn) => fn(value));
    for (const type of ['playing', 'pause', 'ended', 'waiting']) {
      video.addEventListener(type, () => fire('onStateChange', api.getPlayerState()));
    }
    video.addEventListener('error', () => fire('onError', 5));
    Object.assign(player, api);
  }
  load(config.videoId, 0);
})();
</script>
</body>
</html>
)PAGE";
    std::string config = std::string("{\"videoId\":\"") + videoId + "\",\"bare\":" + (bare ? "true" : "false") + "}";
    std::string html = page;
    html.replace(html.find("__CONFIG__"), 10, config);
    return html;
}

// The site's player answer for a stream of the desktop state's channel
// ("UCdesktopTestChannel0001") that went live ten minutes ago.
inline std::string standInLivePlayerAnswer(const std::string& videoId) {
    const std::time_t started = std::time(nullptr) - 600;
    std::tm utc{};
    gmtime_r(&started, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S+00:00", &utc);
    return std::string(R"({"playabilityStatus":{"status":"OK"},"videoDetails":{"videoId":")") + videoId +
           R"(","channelId":"UCdesktopTestChannel0001","isLive":true,"isLiveContent":true,"title":"lofi radio"},)"
           R"("microformat":{"playerMicroformatRenderer":{"liveBroadcastDetails":{"isLiveNow":true,"startTimestamp":")" +
           stamp + R"("}}}})";
}

// Registers the page and the clips on a site that has not started yet.
inline void serveStandInWatchPage(LoopbackSite& site, std::string clipsFolder) {
    site.server().Get("/watch", [](const httplib::Request& req, httplib::Response& res) {
        const std::string id = req.get_param_value("v");
        bool valid = id.size() >= 6 && id.size() <= 20;
        for (const char c : id) {
            valid = valid && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                              c == '_');
        }
        if (!valid) {
            res.status = 404;
            return;
        }
        res.set_content(standInWatchPage(id, req.get_param_value("bare") == "1"), "text/html; charset=utf-8");
    });
    site.server().Get(R"(/clips/([A-Za-z0-9._-]+))",
                      [folder = std::move(clipsFolder)](const httplib::Request& req, httplib::Response& res) {
                          const std::string name = req.matches[1];
                          if (name == "broken.mp4") return res.set_content(std::string(4096, 'x'), "video/mp4");
                          std::ifstream in(folder + "/" + name, std::ios::binary);
                          if (!in) {
                              res.status = 404;
                              return;
                          }
                          std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                          res.set_content(std::move(bytes), name.ends_with(".webm") ? "video/webm" : "video/mp4");
                      });
}

}  // namespace telvane::test
