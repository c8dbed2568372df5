/*
 * Turns typed or pasted text into FollowedChannel values. parseOne accepts a site address, an
 * "@handle", a bare channel id or a bare handle. parse runs parseOne over many entries and drops
 * repeats by normalised key, and mergingKnown fills in a built-in row's handle, id and title for
 * channels that match one. modeHint reads a pasted address's last path part for a shorts or videos
 * page.
 */
#include "TelvaneCore/Roster/WatchList.h"

#include <set>

#include "TelvaneCore/Roster/DefaultChannels.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane::WatchList {

namespace {

bool isSiteHost(const std::string& host, bool allowShortLink) {
    return host == YouTubeURL::bareHost || host == "www." + std::string(YouTubeURL::bareHost) ||
           host == "m." + std::string(YouTubeURL::bareHost) || (allowShortLink && host == YouTubeURL::shortLinkHost);
}

FollowedChannel byHandle(std::string_view handle) { return FollowedChannel(handle); }
// The id doubles as the handle, so the keys that parse and mergingKnown compute come from the id.
FollowedChannel byChannelId(const std::string& id) { return FollowedChannel(id, id); }

std::optional<FollowedChannel> fromPath(const std::vector<std::string>& parts) {
    for (const auto& p : parts) {
        if (p.starts_with('@')) {
            const std::string rest = p.substr(1);
            if (isHandleShape(rest)) return byHandle(rest);
            // So "/@bad name/channel/<id>" yields nothing rather than falling through to the
            // channel id.
            return std::nullopt;  // the first "@" component decides
        }
    }
    auto after = [&](std::string_view word) -> const std::string* {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (parts[i] == word) return i + 1 < parts.size() ? &parts[i + 1] : nullptr;
        }
        return nullptr;
    };
    // Only the part right after the first such keyword is tried; "channel" is checked before "c",
    // then "user".
    if (const auto* next = after("channel"); next && isChannelIdShape(*next)) return byChannelId(*next);
    if (const auto* next = after("c"); next && isHandleShape(*next)) return byHandle(*next);
    if (const auto* next = after("user"); next && isHandleShape(*next)) return byHandle(*next);
    return std::nullopt;
}

}  // namespace

std::optional<FollowedChannel> parseOne(std::string_view entry) {
    const std::string text = text::trimmed(entry);
    if (text.empty()) return std::nullopt;
    if (auto url = ParsedURL::parse(text); url && isSiteHost(url->host, true)) {
        // An address whose path names no channel falls through to the plain-text checks below on
        // the whole text.
        if (auto channel = fromPath(url->pathComponents())) return channel;
    }
    if (text.starts_with('@')) {
        const std::string rest = text.substr(1);
        if (isHandleShape(rest)) return byHandle(rest);
        return std::nullopt;
    }
    // The id shape is tried before the handle shape, so a text of both shapes becomes an id.
    if (isChannelIdShape(text)) return byChannelId(text);
    if (isHandleShape(text)) return byHandle(text);
    return std::nullopt;
}

std::vector<FollowedChannel> parse(const std::vector<std::string>& entries) {
    std::vector<FollowedChannel> out;
    std::set<std::string> seen;
    for (const auto& entry : entries) {
        auto channel = parseOne(entry);
        if (!channel) continue;
        // Repeats are judged by normalised handle, so the first entry with a key wins and keeps
        // its form.
        if (seen.insert(ChannelKey::normalize(channel->handle)).second) out.push_back(std::move(*channel));
    }
    return out;
}

std::vector<FollowedChannel> mergingKnown(const std::vector<FollowedChannel>& channels) {
    std::vector<FollowedChannel> out;
    out.reserve(channels.size());
    for (const auto& c : channels) {
        const std::string key = ChannelKey::normalize(c.handle);
        const FollowedChannel* row = nullptr;
        for (const FollowedChannel* live :
             {&DefaultChannels::liveOne(), &DefaultChannels::liveTwo(), &DefaultChannels::liveThree()}) {
            if (key == ChannelKey::normalize(live->handle)) {
                row = live;
                break;
            }
        }
        const FollowedChannel& ambient = DefaultChannels::ambientOne();
        // The ambient row matches by a key in alwaysOnHandles, or by a channel id equal on both
        // sides.
        const bool isAmbient = !row && (DefaultChannels::alwaysOnHandles().contains(key) ||
                                        (c.channelId && ambient.channelId && *c.channelId == *ambient.channelId));
        if (isAmbient) row = &ambient;
        if (!row) {
            out.push_back(c);
            continue;
        }
        std::string group = c.groupId;
        // A channel matched to the ambient row moves from the "live" group to "ambient"; any other
        // group stays.
        if (isAmbient && group == "live") group = "ambient";
        // The row's handle replaces the typed one, while the channel's own id and title win over
        // the row's when present; weight, groups, hidden, compact and sort index come from the
        // channel.
        out.emplace_back(row->handle, c.channelId ? c.channelId : row->channelId, c.title ? c.title : row->title,
                         c.weight, std::move(group), c.episodesGroupId, c.hidden, c.compact, c.sortIndex);
    }
    return out;
}

std::optional<GroupMode> modeHint(std::string_view pasted) {
    auto url = ParsedURL::parse(text::trimmed(pasted));
    if (!url || !isSiteHost(url->host, false)) return std::nullopt;
    const auto parts = url->pathComponents();
    // Needs a channel part and a page part: "/@name/shorts" gives shorts, while "/shorts/abc" is
    // refused because its first part names no channel.
    if (parts.size() < 2) return std::nullopt;
    const std::string& first = parts.front();
    if (!first.starts_with('@') && first != "channel" && first != "c" && first != "user") return std::nullopt;
    // Lowercased, so "Videos" counts as well as "videos".
    const std::string last = text::lowercased(parts.back());
    if (last == "shorts") return GroupMode::shorts;
    if (last == "videos") return GroupMode::shows;
    return std::nullopt;
}

}  // namespace telvane::WatchList
