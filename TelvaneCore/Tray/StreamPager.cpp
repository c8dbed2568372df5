/*
 * Maps a video id to its position in a stream list, and steps that position by a signed count with
 * wraparound. The overloads that take a fallback snapshot use its id only when no id is given,
 * then defer to the plain versions.
 */
#include "TelvaneCore/Tray/StreamPager.h"

namespace telvane::StreamPager {

bool showsArrows(std::size_t count) { return count > 1; }

std::size_t index(const std::optional<std::string>& videoId, const std::vector<LiveSnapshot>& streams) {
    if (!videoId) return 0;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        if (streams[i].videoId == videoId) return i;
    }
    return 0;
}

std::size_t index(const std::optional<std::string>& videoId, const std::vector<LiveSnapshot>& streams,
                  const LiveSnapshot& fallback) {
    return index(videoId ? videoId : fallback.videoId, streams);
}

std::optional<std::string> step(const std::optional<std::string>& current, const std::vector<LiveSnapshot>& streams,
                                long by) {
    if (streams.empty()) return std::nullopt;
    if (streams.size() == 1) return streams.front().videoId;
    const long n = static_cast<long>(streams.size());
    const long i = static_cast<long>(index(current, streams));
    // Wraps both ways. With n = 3, i = 0 and by = -4, by % n is -1, so i plus that is -1, and (-1
    // + 3) % 3 gives 2, the last stream.
    const long j = ((i + by % n) % n + n) % n;
    return streams[static_cast<std::size_t>(j)].videoId;
}

std::optional<std::string> step(const std::optional<std::string>& current, const std::vector<LiveSnapshot>& streams,
                                long by, const LiveSnapshot& fallback) {
    return step(current ? current : fallback.videoId, streams, by);
}

}  // namespace telvane::StreamPager
