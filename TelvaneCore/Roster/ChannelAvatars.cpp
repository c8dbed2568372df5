/*
 * Keeps one downloaded picture per channel in a folder, named by channel id and image kind.
 * claimRefresh decides under the mutex whether a fetch is due, using the in-memory claim time or
 * the file's modification date. store downloads outside the lock, then under it writes the file
 * atomically, stamps it with the given time and removes a previous file of another kind. A failed
 * refresh stamps the old file too, so it waits refreshAge before the next try.
 */
#include "TelvaneCore/Roster/ChannelAvatars.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

#include "TelvaneCore/Roster/WatchList.h"
#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Store/TelvaneSupport.h"
#include "TelvaneCore/Support/FileIO.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneCore/Support/TelvaneError.h"

namespace telvane {

namespace {

constexpr std::string_view kinds[] = {"jpg", "png", "webp"};

// Only the modification time is set; UTIME_OMIT leaves the access time as it is. Fractional
// seconds become nanoseconds: 1000.25 gives 1000 s and 250000000 ns.
void setModificationDate(const fs::path& file, Date when) {
    const double unix = when.unixSeconds();
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(unix);
    times[1].tv_nsec = static_cast<long>((unix - static_cast<double>(times[1].tv_sec)) * 1e9);
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);  // a failure only means an earlier refetch
}

// Fresh means at most refreshAge (a week) old and not after now: a claim six days old is fresh,
// one eight days old is not, and a date ahead of the clock is not fresh either.
bool isFresh(std::optional<Date> then, Date now) {
    return then && *then <= now && now - *then < ChannelAvatars::refreshAge;
}

}  // namespace

ChannelAvatars& ChannelAvatars::app() {
    // Created on the first call; every later call returns the same store.
    static ChannelAvatars* shared = new ChannelAvatars(defaultDirectory());
    return *shared;
}

fs::path ChannelAvatars::defaultDirectory() { return TelvaneSupport::cacheHome() / TelvaneSupport::folderName / "avatars"; }

std::optional<std::string_view> ChannelAvatars::imageKind(std::string_view b) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(b[i]); };
    // Each test checks the length first, so short or empty input falls through to nothing.
    if (b.size() >= 3 && byte(0) == 0xFF && byte(1) == 0xD8 && byte(2) == 0xFF) return "jpg";
    if (b.size() >= 4 && byte(0) == 0x89 && b.substr(1, 3) == "PNG") return "png";
    if (b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WEBP") return "webp";
    return std::nullopt;
}

std::optional<fs::path> ChannelAvatars::fileURL(std::string_view channelId) const {
    if (!isChannelIdShape(channelId)) return std::nullopt;
    // Kinds are tried in the order of kinds, so when two files exist the jpg one is returned. An
    // id that is not channel-id-shaped yields nothing without touching the disk.
    for (auto kind : kinds) {
        fs::path candidate = directory_ / (std::string(channelId) + "." + std::string(kind));
        std::error_code ec;
        if (fs::exists(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

bool ChannelAvatars::claimRefresh(const std::string& channelId, Date now) {
    if (!isChannelIdShape(channelId)) return false;
    std::lock_guard lock(mutex_);
    // A claim made in this process within the week, or a fresh file on disk, refuses. Otherwise
    // the claim is recorded while the lock is held, so of two threads asking at once only one gets
    // true.
    if (auto it = claimed_.find(channelId); it != claimed_.end() && isFresh(it->second, now)) return false;
    if (auto file = fileURL(channelId); file && isFresh(modificationDate(*file), now)) return false;
    claimed_[channelId] = now;
    return true;
}

void ChannelAvatars::store(const std::string& channelId, const std::string& url, Date now, const Fetch& fetch) {
    if (!isChannelIdShape(channelId)) return;
    // Looked up before the download so that a file of another kind can be removed after the new
    // one is written, or restamped if the refresh fails.
    const std::optional<fs::path> previous = fileURL(channelId);

    auto refresh = [&]() -> Result<void> {
        // The fetch runs without the mutex held, since the lock is taken only after the bytes
        // arrive.
        auto bytes = fetch(url);
        if (!bytes) return std::unexpected(bytes.error());
        auto kind = imageKind(*bytes);
        if (!kind) return std::unexpected(Error::from(TelvaneError::network("avatar is not an image")));
        const fs::path target = directory_ / (channelId + "." + std::string(*kind));
        // Writes of one channel stay in order; other channels are not held up by the download above.
        std::lock_guard lock(mutex_);
        if (auto written = writeFileAtomically(target, *bytes); !written) return written;
        setModificationDate(target, now);
        // With an old "id.jpg" and new WEBP bytes, "id.webp" is written and "id.jpg" removed; a
        // file of the same kind is replaced in place.
        if (previous && *previous != target) {
            std::error_code ec;
            fs::remove(*previous, ec);
        }
        return {};
    };

    if (auto outcome = refresh(); !outcome) {
        // Restamping the old picture with now keeps it fresh for another refreshAge, so a failing
        // URL is not retried on every launch.
        if (previous) setModificationDate(*previous, now);
        TelLog::catalog().notice("avatar: {} not refreshed — {}", channelId, outcome.error().description);
    }
}

}  // namespace telvane
