#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Support/Date.h"

namespace telvane {

// A channel's uploads feed (Atom with the site's prefixed elements), read as
// a stream: a document that breaks off keeps the entries it completed.
struct UploadFeedParser {
    UploadFeedParser() = delete;

    struct Entry {
        std::string videoId;
        Date published;
        std::string title;  // trimmed; empty when the entry has none
        bool isShort = false;
        std::optional<std::string> thumbnailURL;
        bool operator==(const Entry&) const = default;
    };

    struct Feed {
        std::optional<std::string> channelTitle;  // the feed-level author's name
        std::vector<Entry> entries;               // document order
        bool operator==(const Feed&) const = default;
    };

    // "https://www.youtube.com/feeds/videos.xml?channel_id=<id>"; nothing
    // unless the id, untrimmed, has the channel-id shape.
    [[nodiscard]] static std::optional<std::string> feedURL(std::string_view channelId);

    // Never fails: unreadable input gives what was read before the fault.
    static Feed parseFeed(std::string_view data);
    static std::vector<Entry> parse(std::string_view data);
};

}  // namespace telvane
