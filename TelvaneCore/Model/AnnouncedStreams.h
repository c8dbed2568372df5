#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "TelvaneCore/Model/WatchEvent.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/Json.h"

namespace telvane {

// Which streams have been announced, for each kind of alert, so that none is
// announced twice: not after a restart, not when the caches that hold a
// channel's last phase are lost, not when the site drops a stream and lists
// it again. Keyed by the channel key, "|" and the video id, so a stream two
// followed channels share is announced for each. An entry lives while its
// stream stays in view and for a week after; beyond maxEntries the entries
// seen longest ago go first.
struct AnnouncedStreams {
    struct Entry {
        std::set<WatchEvent::Kind> kinds;
        Date seen;  // when the stream was last announced or in view

        // Names of kinds this version does not know are passed over.
        [[nodiscard]] static Decoded<Entry> fromJSON(const Json& j, DateForm form);
        Json toJSON(DateForm form) const;

        bool operator==(const Entry&) const = default;
    };

    static constexpr double keep = 7 * 86400.0;
    // A stream in view is marked seen again once its mark is this old, so the
    // record does not change, and is not written, at every tick.
    static constexpr double reseen = 86400.0;
    static constexpr std::size_t maxEntries = 20000;

    std::map<std::string, Entry> entries;
    // The stored record was there but could not be read: what is in view
    // when the site is first read may have been announced already. Stays
    // until a tick has read a channel. Never stored.
    bool unreadAtStart = false;

    static std::string key(std::string_view channelKey, std::string_view videoId);

    bool announced(WatchEvent::Kind kind, const std::string& key) const;
    // Notes the announcement; false when the stream was announced so already.
    bool note(WatchEvent::Kind kind, const std::string& key, Date now);
    // The stream is in view: an entry it has lives on.
    void saw(const std::string& key, Date now);
    // Drops the entries last seen more than `keep` before now, then the
    // ones seen longest ago beyond maxEntries.
    void prune(Date now);
    // Keeps only the entries of the channel keys that are followed.
    void keepChannels(const std::function<bool(std::string_view channelKey)>& followed);

    bool operator==(const AnnouncedStreams&) const = default;
};

}  // namespace telvane
