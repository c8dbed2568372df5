#pragma once

// Readers of the site's internal JSON API, of its watch and channel pages and
// of the Data API's lists. Every reader is a pure function of its arguments:
// no state, no logging, no clock (callers pass `now`). Nothing throws; an
// unreadable answer is an empty result.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Parsing/SiteJSON.h"
#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// The JSON object a page's script assigns right after `marker`.
[[nodiscard]] std::optional<std::string> embeddedJSONObject(std::string_view marker, std::string_view page);
// Up to `limit` bytes of the page after the first `marker`.
[[nodiscard]] std::optional<std::string> textAfter(std::string_view marker, std::string_view page, std::int64_t limit);

struct InnertubeParser {
    InnertubeParser() = delete;

    using Object = sitejson::Object;
    using Value = sitejson::Value;
    using OptObject = std::optional<sitejson::Object>;

    // ---- Channel avatar ---------------------------------------------------

    // The channel picture of a browse answer: the widest source at most 176
    // wide, else the narrowest; only https addresses on the site's hosts.
    [[nodiscard]] static std::optional<std::string> channelAvatarURL(std::string_view browse);

    // ---- Shared readers -------------------------------------------------

    // A site text: a plain string, {"simpleText"}, or {"runs":[{"text"}]}.
    [[nodiscard]] static std::optional<std::string> text(const Value& value);
    // Seconds since 1970: a number, or a string that is wholly a decimal
    // floating-point literal. Hexadecimal, and values outside years 1 to 9999
    // (non-finite ones included), read as absent.
    [[nodiscard]] static std::optional<double> seconds(const Value& value);
    // A string member read as an ISO 8601 internet date-time.
    [[nodiscard]] static std::optional<Date> isoDate(const Value& value);

    // ---- Player answer --------------------------------------------------

    // The answer opened, when its top level is an object.
    [[nodiscard]] static std::optional<sitejson::Document> playerRoot(sitejson::Text data);
    static std::optional<LiveSnapshot> parsePlayerResponse(const Object& root, std::string_view handle, Date now);
    [[nodiscard]] static std::optional<LiveSnapshot> parsePlayerResponse(sitejson::Text json, std::string_view handle,
                                                                         Date now);
    static std::optional<std::string> playabilityStatus(const Object& root);
    // The site's bot wall: status "LOGIN_REQUIRED".
    static bool isBotInterstitial(const Object& root);
    static bool isBotInterstitial(std::string_view json);
    static bool isMembersOnly(const Object& root);
    static bool isMembersOnly(std::string_view json);
    static bool isUnavailablePlayer(std::string_view json);
    // The last thumbnail's url, else the first's.
    [[nodiscard]] static std::optional<std::string> thumbnailURL(const OptObject& holder);
    static std::optional<Date> offlineSlateStart(const OptObject& playabilityStatus);

    // ---- Watch, live and channel pages -----------------------------------

    static std::vector<LiveSnapshot> parseAllLivePage(std::string_view page, std::string_view handle,
                                                      std::optional<std::string_view> ownerChannelId, Date now);
    [[nodiscard]] static std::optional<LiveSnapshot> parseLivePage(std::string_view page, std::string_view handle,
                                                                   std::optional<std::string_view> ownerChannelId,
                                                                   Date now);
    // The initial-data object's text (not a page).
    static std::vector<LiveSnapshot> parseAllInitialData(std::string_view json, std::string_view handle,
                                                         std::optional<std::string_view> ownerChannelId, Date now);
    [[nodiscard]] static std::optional<std::string> pageOwnerChannelId(std::string_view page);
    static std::optional<std::string> externalChannelId(std::string_view page);
    static bool watchPageIsUnavailable(std::string_view page);

    // ---- Resolve-URL answers ----------------------------------------------

    struct ResolveOutcome {
        enum class Kind { watch, channel, unusable };
        Kind kind = Kind::unusable;
        std::string id;  // the video id or channel id; empty when unusable

        static ResolveOutcome watch(std::string videoId) { return {Kind::watch, std::move(videoId)}; }
        static ResolveOutcome channel(std::string channelId) { return {Kind::channel, std::move(channelId)}; }
        static ResolveOutcome unusable() { return {}; }
        bool operator==(const ResolveOutcome&) const = default;
    };
    static ResolveOutcome parseResolveURL(sitejson::Text data);
    [[nodiscard]] static std::optional<std::string> parseResolveURLVideoId(std::string_view data);

    // ---- Data API lists -----------------------------------------------------

    struct ChannelListEntry {
        std::string channelId;
        std::string title;
        std::optional<std::string> handle;
        bool operator==(const ChannelListEntry&) const = default;
    };
    struct SearchListEntry {
        std::string videoId;
        std::string title;
        std::optional<std::string> thumb;
        bool operator==(const SearchListEntry&) const = default;
    };
    struct VideoListBatch {
        std::map<std::string, LiveSnapshot> snapshots;
        std::set<std::string> missing;
        bool parsed = false;
        bool operator==(const VideoListBatch&) const = default;
    };
    [[nodiscard]] static std::optional<ChannelListEntry> parseChannelListJSON(std::string_view data);
    static std::vector<SearchListEntry> parseSearchListAllJSON(std::string_view data);
    [[nodiscard]] static std::optional<LiveSnapshot> parseVideoListJSON(std::string_view data, std::string_view handle);
    static VideoListBatch parseVideoListBatch(std::string_view data, const std::vector<std::string>& requested,
                                              const std::map<std::string, std::string>& handles);
    static LiveSnapshot snapshotFromVideoItem(const Object& item, std::string_view handle);
    // Whether a parsed stream is the owner's own; without proof of
    // ownership only a reading without a video is kept.
    static bool belongs(const LiveSnapshot& snapshot, std::optional<std::string_view> ownerChannelId);
    [[nodiscard]] static std::optional<std::string> dataAPIThumbnailURL(const OptObject& thumbnails);

    // ---- Lockup view models -------------------------------------------------

    enum class LockupBadge { none, live, upcoming };
    static OptObject lockupThumbnailViewModel(const Object& lockup);
    static std::vector<Object> lockupBadges(const Object& lockup);
    static LockupBadge lockupLiveBadge(const Object& lockup);
    static OptObject lockupMetadataViewModel(const Object& lockup);
    [[nodiscard]] static std::optional<std::string> lockupTitle(const Object& lockup);
    static std::optional<std::string> lockupThumbnailURL(const Object& lockup);
    [[nodiscard]] static std::optional<std::string> lockupDurationText(const Object& lockup);
    static std::vector<Object> lockupMetadataRows(const Object& lockup);
    [[nodiscard]] static std::optional<std::string> lockupPublishedText(const Object& lockup, Date now);
    // The date of lockupPublishedText read against `now`, without the text.
    [[nodiscard]] static std::optional<Date> lockupPublishedDate(const Object& lockup, Date now);
    static bool lockupIsMembersOnly(const Object& lockup);
    // Minutes and seconds, or hours, minutes and seconds: "4:05", "1:02:03".
    static bool isDurationText(std::string_view text);

    // ---- Channel live and videos tabs -----------------------------------------

    // Nothing when the answer has no readable selected grid.
    [[nodiscard]] static std::optional<std::vector<LiveSnapshot>> parseChannelLiveTab(sitejson::Text data,
                                                                                      std::string_view handle,
                                                                                      std::string_view channelId,
                                                                                      Date now);
    static std::vector<LiveSnapshot> parseChannelVideosTab(sitejson::Text data, std::string_view handle,
                                                           std::string_view channelId, Date now);
    [[nodiscard]] static std::optional<sitejson::Array> selectedTabItems(const sitejson::Document& answer);

    // ---- Video renderers and bylines -------------------------------------------

    // Calls `visit` for every object in `value`, parents first. Nesting
    // deeper than the walk cap is not visited.
    template <class Visit>
    static void forEachObject(const sitejson::Element& value, Visit&& visit, int depth = 0) {
        if (depth > sitejson::maxWalkDepth) return;
        if (value.is_object()) {
            const Object object = sitejson::objectOf(value);
            visit(object);
            for (const auto field : object) forEachObject(field.value, visit, depth + 1);
        } else if (value.is_array()) {
            for (const sitejson::Element element : sitejson::arrayOf(value)) {
                forEachObject(element, visit, depth + 1);
            }
        }
    }
    static void recordVideoRenderer(const Object& object, std::string_view handle,
                                    std::optional<std::string_view> ownerChannelId, Date now,
                                    std::map<std::string, LiveSnapshot>& byId, std::vector<std::string>& order);
    [[nodiscard]] static std::optional<std::string> bylineChannelId(const Object& renderer);
    static std::optional<std::string> channelIdInByline(const Value& value);

private:
    [[nodiscard]] static std::optional<std::string> channelIdInByline(const Value& value, int depth);
};

}  // namespace telvane
