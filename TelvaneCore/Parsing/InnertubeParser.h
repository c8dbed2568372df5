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
#include <type_traits>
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

    // The page's streams, or nothing when it lists grid items of which none
    // could be read, or its selected tab's grid sits in a container the
    // readers do not know: that tells nothing, where an empty list says
    // nothing is live. At most maxGridItems of them; `unread`, when given,
    // gets the number of streams left unread.
    [[nodiscard]] static std::optional<std::vector<LiveSnapshot>> readLivePage(
        std::string_view page, std::string_view handle, std::optional<std::string_view> ownerChannelId, Date now,
        std::size_t* unread = nullptr);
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

    // ---- Channel grid items -------------------------------------------------

    // The items read from one grid, and the streams from one page: the site
    // serves about 30 items a grid page, so a real grid is read whole, while
    // an answer listing thousands adds no more than this.
    static constexpr std::size_t maxGridItems = 50;

    // One item of a channel's grid, whatever its layout: a video renderer, a
    // grid video renderer or a lockup, alone or inside a rich item.
    struct GridItem {
        enum class State { live, upcoming, past, unknown };
        std::string videoId;
        // Unknown when neither a live or upcoming mark nor a duration or age
        // could be read: such an item tells nothing about the grid.
        State state = State::unknown;
        std::optional<Date> startTime;  // a scheduled stream's, where the item gives it
        std::optional<std::string> title;
        std::optional<std::string> thumbnailURL;
        std::optional<std::string> durationText;
        std::optional<std::string> publishedText;
        bool membersOnly = false;
        // The channel the item's byline names; none on a channel's own tab.
        std::optional<std::string> bylineChannelId;
    };
    // Whose items a reading keeps. On a channel's own page or tab an item
    // without a byline is the channel's; a byline naming another channel
    // never is. Without a channel id of the right shape every item is kept.
    struct GridOwner {
        std::optional<std::string_view> channelId;
        bool ownPage = false;
        [[nodiscard]] bool keeps(const std::optional<std::string>& byline) const;
        // The byline's channel, else the owner's id as given.
        [[nodiscard]] std::optional<std::string> channelOf(const std::optional<std::string>& byline) const;
    };
    // Counts a grid's items as they are read: a grid whose items were all
    // unreadable is no answer, an empty grid is.
    struct GridTally {
        int seen = 0;
        int read = 0;
        void count(const std::optional<GridItem>& item);
        [[nodiscard]] bool unreadable() const { return seen > 0 && read == 0; }
    };
    // A grid element as the readers see it: not an item (a continuation, a
    // shelf, a lockup of a playlist), an item that cannot be read (a layout
    // the readers do not know, a missing id), or an item.
    struct GridEntry {
        enum class Kind { notAnItem, unreadable, item };
        Kind kind = Kind::notAnItem;
        std::optional<GridItem> item;
    };
    // An element of a grid: a rich item, a video renderer, a grid video
    // renderer or a lockup, each under its own key.
    static GridEntry readGridEntry(const Object& element, Date now);
    // Whether an object holds an item under one of the keys the readers know.
    static bool holdsGridItem(const OptObject& holder);
    // A grid element of a kind the readers do not know: neither an item nor
    // one of the known elements without a video.
    static bool isForeignGridElement(const Object& element);
    // A video renderer or grid video renderer object; nothing without a
    // video id of the right shape.
    static std::optional<GridItem> readRendererItem(const Object& renderer, Date now);
    // A lockup object; nothing for a lockup that is not a video, or whose id
    // has not the right shape (`isVideo` tells the two apart).
    static std::optional<GridItem> readLockupItem(const Object& lockup, Date now, bool* isVideo = nullptr);
    // A live or upcoming item as a stream reading of the page road; nothing
    // for any other item.
    static std::optional<LiveSnapshot> gridItemStream(const GridItem& item, std::string_view handle,
                                                      std::optional<std::string> channelId, Date now);

    // ---- Lockup view models -------------------------------------------------

    enum class LockupBadge { none, live, upcoming };
    static OptObject lockupThumbnailViewModel(const Object& lockup);
    static std::vector<Object> lockupBadges(const Object& lockup);
    static LockupBadge lockupLiveBadge(const Object& lockup);
    static OptObject lockupMetadataViewModel(const Object& lockup);
    [[nodiscard]] static std::optional<std::string> lockupTitle(const Object& lockup);
    static std::optional<std::string> lockupThumbnailURL(const Object& lockup);
    // The url of the source nearest 720 pixels wide, the first of equals;
    // nothing when that source has none.
    [[nodiscard]] static std::optional<std::string> nearestThumbnailURL(const std::optional<sitejson::Array>& sources);
    [[nodiscard]] static std::optional<std::string> lockupDurationText(const Object& lockup);
    static std::vector<Object> lockupMetadataRows(const Object& lockup);
    [[nodiscard]] static std::optional<std::string> lockupPublishedText(const Object& lockup, Date now);
    // The date of lockupPublishedText read against `now`, without the text.
    [[nodiscard]] static std::optional<Date> lockupPublishedDate(const Object& lockup, Date now);
    static bool lockupIsMembersOnly(const Object& lockup);
    // Minutes and seconds, or hours, minutes and seconds: "4:05", "1:02:03".
    static bool isDurationText(std::string_view text);

    // ---- Channel live and videos tabs -----------------------------------------

    // Nothing when the answer has no readable selected grid. Both read the
    // grid's first maxGridItems items; `unread`, when given, gets the number
    // of grid entries left unread past them.
    [[nodiscard]] static std::optional<std::vector<LiveSnapshot>> parseChannelLiveTab(sitejson::Text data,
                                                                                      std::string_view handle,
                                                                                      std::string_view channelId,
                                                                                      Date now,
                                                                                      std::size_t* unread = nullptr);
    static std::vector<LiveSnapshot> parseChannelVideosTab(sitejson::Text data, std::string_view handle,
                                                           std::string_view channelId, Date now,
                                                           std::size_t* unread = nullptr);
    [[nodiscard]] static std::optional<sitejson::Array> selectedTabItems(const sitejson::Document& answer);
    // Whether a channel's tabs have a selected one and it holds its content
    // in a container the readers do not know (neither a grid nor a section
    // list): such a page tells nothing, as such a tab does.
    static bool selectedTabIsForeign(const sitejson::Document& answer);

    // ---- Video renderers and bylines -------------------------------------------

    // Calls `visit` for every object in `value`, parents first, with the key
    // it stands under when `visit` takes one (the empty text for the top and
    // for array elements). Nesting deeper than the walk cap is not visited.
    template <class Visit>
    static void forEachObject(const sitejson::Element& value, Visit&& visit, std::string_view key = {}, int depth = 0) {
        if (depth > sitejson::maxWalkDepth) return;
        if (value.is_object()) {
            const Object object = sitejson::objectOf(value);
            if constexpr (std::is_invocable_v<Visit&, const Object&, std::string_view>) {
                visit(object, key);
            } else {
                visit(object);
            }
            for (const auto field : object) forEachObject(field.value, visit, field.key, depth + 1);
        } else if (value.is_array()) {
            for (const sitejson::Element element : sitejson::arrayOf(value)) {
                forEachObject(element, visit, std::string_view{}, depth + 1);
            }
        }
    }
    // The streams found on one page, each video once: its first place and
    // its last reading. Videos past the first maxGridItems are counted as
    // unread, not kept.
    struct PageStreams {
        std::map<std::string, LiveSnapshot> byId;
        std::vector<std::string> order;
        std::size_t unread = 0;
        void record(LiveSnapshot snapshot);
        // The kept streams in their order; empties the record.
        std::vector<LiveSnapshot> take();
    };
    // Records a live or upcoming renderer that `owner` keeps.
    static void recordVideoRenderer(const Object& object, std::string_view handle, const GridOwner& owner, Date now,
                                    PageStreams& found);
    [[nodiscard]] static std::optional<std::string> bylineChannelId(const Object& renderer);
    static std::optional<std::string> channelIdInByline(const Value& value);

private:
    [[nodiscard]] static std::optional<std::string> channelIdInByline(const Value& value, int depth);
};

}  // namespace telvane
