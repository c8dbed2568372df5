/*
 * Builds one channel's window preferences and reads and writes them as JSON. The constructor runs
 * each present value through the static clamp helpers. Because fromJSON only checks field types
 * and then routes everything through the constructor, a read record gets the same bounds as a
 * built one. An off-ladder quality is dropped to none rather than failing the read. toJSON writes
 * each field under the name fromJSON reads.
 */
#include "TelvaneCore/Player/PipPrefs.h"

#include <algorithm>
#include <cmath>

#include "TelvaneCore/Player/PipPlayback.h"

namespace telvane {

PipPrefs::PipPrefs(std::int64_t volume, bool pinned, std::optional<PipRect> frame, std::optional<bool> chatOpen,
                   std::optional<double> chatWidth, std::optional<double> playbackRate,
                   std::optional<std::string> quality, std::optional<bool> qualityChosen, std::optional<bool> audioOnly,
                   std::optional<std::string> resumeVideoId, std::optional<double> resumeSeconds,
                   std::optional<Date> resumeUpdatedAt)
    : volume(clampedVolume(volume)),
      pinned(pinned),
      frame(frame),
      chatOpen(chatOpen),
      chatWidth(chatWidth ? std::optional(clampedChatWidth(*chatWidth)) : std::nullopt),
      playbackRate(playbackRate ? std::optional(PipPlayback::clampRate(*playbackRate)) : std::nullopt),
      quality(knownQuality(std::move(quality))),
      qualityChosen(qualityChosen),
      audioOnly(audioOnly),
      resumeVideoId(std::move(resumeVideoId)),
      resumeSeconds(resumeSeconds ? std::optional(clampedResumeSeconds(*resumeSeconds)) : std::nullopt),
      resumeUpdatedAt(resumeUpdatedAt) {}

int PipPrefs::clampedVolume(std::int64_t volume) {
    // Clamping in 64 bits before narrowing keeps a huge stored volume such as 5000000000 from
    // wrapping; it becomes 100.
    return static_cast<int>(std::clamp<std::int64_t>(volume, minVolume, maxVolume));
}

double PipPrefs::clampedChatWidth(double width) {
    if (!std::isfinite(width)) return defaultChatWidth;
    // For example, 250 becomes 300, 800 becomes 720 and 500 stays.
    width = std::max(width, minChatWidth);
    return width >= maxChatWidth ? maxChatWidth : width;
}

double PipPrefs::clampedResumeSeconds(double seconds, std::optional<double> duration) {
    // NaN is checked first because std::clamp hands NaN back unchanged. Infinities are caught by
    // the clamp itself: +inf becomes the bound and -inf becomes 0.
    if (std::isnan(seconds)) return 0;
    // A duration of 90 caps a saved 120 at 90. A zero, negative or infinite duration falls back to
    // a week, and a duration over a week still caps at a week.
    const double bound = duration && std::isfinite(*duration) && *duration > 0 ? std::min(*duration, maxResumeSeconds)
                                                                               : maxResumeSeconds;
    return std::clamp(seconds, 0.0, bound);
}

std::optional<std::string> PipPrefs::knownQuality(std::optional<std::string> quality) {
    if (!quality || !PipPlayback::rank(*quality)) return std::nullopt;
    return quality;
}

Decoded<PipPrefs> PipPrefs::fromJSON(const Json& j, DateForm form) {
    JsonFields f(j, form);
    const auto volume = f.required<std::int64_t>("volume");
    const auto pinned = f.required<bool>("pinned");
    auto frame = f.optional<PipRect>("frame");
    auto chatOpen = f.optional<bool>("chatOpen");
    auto chatWidth = f.optional<double>("chatWidth");
    auto playbackRate = f.optional<double>("playbackRate");
    auto quality = f.optional<std::string>("quality");
    auto qualityChosen = f.optional<bool>("qualityChosen");
    auto audioOnly = f.optional<bool>("audioOnly");
    auto resumeVideoId = f.optional<std::string>("resumeVideoId");
    auto resumeSeconds = f.optional<double>("resumeSeconds");
    auto resumeUpdatedAt = f.optional<Date>("resumeUpdatedAt");
    // A missing required field or a mistyped value fails the whole entry before any value is used.
    if (!f) return f.failure();
    // Only an exact 380 is moved; its replacement 394 is then clamped by the constructor like any
    // other width.
    if (chatWidth && *chatWidth == legacyDefaultChatWidth) chatWidth = defaultChatWidth;
    return PipPrefs(volume, pinned, frame, chatOpen, chatWidth, playbackRate, std::move(quality), qualityChosen,
                    audioOnly, std::move(resumeVideoId), resumeSeconds, resumeUpdatedAt);
}

Json PipPrefs::toJSON(DateForm form) const {
    return JsonObjectWriter(form)
        .set("volume", volume)
        .set("pinned", pinned)
        .set("frame", frame)
        .set("chatOpen", chatOpen)
        .set("chatWidth", chatWidth)
        .set("playbackRate", playbackRate)
        .set("quality", quality)
        .set("qualityChosen", qualityChosen)
        .set("audioOnly", audioOnly)
        .set("resumeVideoId", resumeVideoId)
        .set("resumeSeconds", resumeSeconds)
        .set("resumeUpdatedAt", resumeUpdatedAt)
        .take();
}

}  // namespace telvane
