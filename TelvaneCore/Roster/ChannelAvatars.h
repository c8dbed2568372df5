#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/Result.h"

namespace telvane {

namespace fs = std::filesystem;

// One picture per channel in the user's caches, refreshed at most once a
// week: in a process through the claims, across restarts through the files'
// modification dates (which a failed refresh moves forward too). Safe to use
// from several threads; the download itself runs outside the lock.
class ChannelAvatars {
public:
    static constexpr double refreshAge = 604800;

    using Fetch = std::function<Result<std::string>(const std::string& url)>;

    explicit ChannelAvatars(fs::path directory) : directory_(std::move(directory)) {}

    // The process's shared store over the default folder.
    static ChannelAvatars& app();
    // $XDG_CACHE_HOME/Telvane/avatars (default ~/.cache), else the temporary folder's.
    static fs::path defaultDirectory();

    const fs::path& directory() const { return directory_; }

    // The channel's picture file ("jpg", then "png", then "webp"), if any.
    [[nodiscard]] std::optional<fs::path> fileURL(std::string_view channelId) const;

    // True when the caller should fetch now; records the claim.
    bool claimRefresh(const std::string& channelId, Date now);

    // Fetches and stores the picture; never fails outward.
    void store(const std::string& channelId, const std::string& url, Date now, const Fetch& fetch);

    // "jpg", "png" or "webp" by the leading bytes; nothing for anything else.
    [[nodiscard]] static std::optional<std::string_view> imageKind(std::string_view bytes);

private:
    fs::path directory_;
    std::mutex mutex_;
    std::map<std::string, Date> claimed_;
};

}  // namespace telvane
