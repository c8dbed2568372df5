/*
 * Turns single grid elements of a channel page into GridItem values and classifies them for the
 * tab and page readers. readGridEntry unwraps rich items and dispatches by key to the renderer or
 * lockup reader. It tags each element as an item, as unreadable, or leaves the default entry.
 * GridOwner decides which items belong to the page's channel and which channel id they carry.
 * GridTally counts seen and read items, and gridItemStream turns a live or upcoming item into a
 * LiveSnapshot.
 */
#include "TelvaneCore/Parsing/InnertubeParser.h"

namespace telvane {

using namespace sitejson;

namespace {

constexpr std::string_view kVideoLockupType = "LOCKUP_CONTENT_TYPE_VIDEO";

// The keys a grid item stands under.
constexpr std::string_view kGridItemKeys[] = {"videoRenderer", "gridVideoRenderer", "lockupViewModel"};

// Grid elements that hold no video: they are passed over, not counted.
constexpr std::string_view kGridNonItems[] = {"continuationItemRenderer", "richSectionRenderer"};

// The channel a lockup's avatar leads to: its byline where it has one.
std::optional<std::string> lockupBylineChannelId(const Object& lockup) {
    const auto tap = objectPath(InnertubeParser::lockupMetadataViewModel(lockup),
                                {"image", "decoratedAvatarViewModel", "rendererContext", "commandContext", "onTap"});
    return InnertubeParser::channelIdInByline(member(tap, "innertubeCommand"));
}

InnertubeParser::GridEntry entryOf(std::optional<InnertubeParser::GridItem> item) {
    using Kind = InnertubeParser::GridEntry::Kind;
    // A reader that answers nothing makes the element unreadable, not a non-item.
    if (!item) return {Kind::unreadable, std::nullopt};
    return {Kind::item, std::move(item)};
}

}  // namespace

bool InnertubeParser::GridOwner::keeps(const std::optional<std::string>& byline) const {
    // Without a channel-id-shaped owner, every item is kept. Otherwise an item with a byline must
    // match the owner. One without a byline is kept only on the channel's own page.
    if (!channelId || !isChannelIdShape(*channelId)) return true;
    if (byline) return *byline == *channelId;
    return ownPage;
}

std::optional<std::string> InnertubeParser::GridOwner::channelOf(const std::optional<std::string>& byline) const {
    // The byline wins over the owner id. An item with neither gets no channel.
    if (byline) return byline;
    if (channelId) return std::string(*channelId);
    return std::nullopt;
}

void InnertubeParser::GridTally::count(const std::optional<GridItem>& item) {
    ++seen;
    // An item whose state stayed unknown is seen but not read.
    if (item && item->state != GridItem::State::unknown) ++read;
}

std::optional<InnertubeParser::GridItem> InnertubeParser::readLockupItem(const Object& lockup, Date now,
                                                                         bool* isVideo) {
    const OptObject l = lockup;
    // Comparing the optional with the view answers false when "contentType" is missing.
    const bool video = stringAt(l, "contentType") == kVideoLockupType;
    if (isVideo) *isVideo = video;
    const auto id = stringAt(l, "contentId");
    // A non-video lockup reports isVideo false so callers pass it over. A video lockup with a
    // missing or badly shaped id answers nothing, which callers treat as unreadable.
    if (!video || !id || !hasVideoIdShape(*id)) return std::nullopt;
    GridItem item;
    item.videoId = std::string(*id);
    item.title = lockupTitle(lockup);
    item.thumbnailURL = lockupThumbnailURL(lockup);
    item.durationText = lockupDurationText(lockup);
    item.publishedText = lockupPublishedText(lockup, now);
    item.membersOnly = lockupIsMembersOnly(lockup);
    item.bylineChannelId = lockupBylineChannelId(lockup);
    switch (lockupLiveBadge(lockup)) {
        case LockupBadge::live: item.state = GridItem::State::live; break;
        case LockupBadge::upcoming: item.state = GridItem::State::upcoming; break;
        case LockupBadge::none:
            // With no badge, a duration marks a finished video. Without a duration the state keeps
            // its default.
            if (item.durationText) item.state = GridItem::State::past;
            break;
    }
    return item;
}

bool InnertubeParser::holdsGridItem(const OptObject& holder) {
    for (const std::string_view key : kGridItemKeys) {
        if (hasMember(holder, key)) return true;
    }
    return false;
}

InnertubeParser::GridEntry InnertubeParser::readGridEntry(const Object& element, Date now) {
    const OptObject e = element;
    // A rich item wraps one of the others; one with anything else in it is
    // a layout the readers do not know.
    if (const auto rich = objectAt(e, "richItemRenderer")) {
        const auto content = objectAt(rich, "content");
        // A rich item wrapping none of the known keys is unreadable. Otherwise its content is read
        // by recursion.
        if (!holdsGridItem(content)) return {GridEntry::Kind::unreadable, std::nullopt};
        return readGridEntry(*content, now);
    }
    for (const std::string_view key : {"videoRenderer", "gridVideoRenderer"}) {
        if (const auto renderer = objectAt(e, key)) return entryOf(readRendererItem(*renderer, now));
    }
    if (const auto lockup = objectAt(e, "lockupViewModel")) {
        bool video = false;
        auto item = readLockupItem(*lockup, now, &video);
        // A lockup that is not a video gets the default entry, the same as a known non-item
        // element below.
        if (!video) return {};
        return entryOf(std::move(item));
    }
    // An element with none of the known keys counts as unreadable. Continuations and rich sections
    // fall through to the default entry.
    if (isForeignGridElement(element)) return {GridEntry::Kind::unreadable, std::nullopt};
    return {};
}

bool InnertubeParser::isForeignGridElement(const Object& element) {
    const OptObject e = element;
    if (holdsGridItem(e) || hasMember(e, "richItemRenderer")) return false;
    for (const std::string_view key : kGridNonItems) {
        if (hasMember(e, key)) return false;
    }
    return true;
}

std::optional<LiveSnapshot> InnertubeParser::gridItemStream(const GridItem& item, std::string_view handle,
                                                            std::optional<std::string> channelId, Date now) {
    // Past and unknown items are no streams.
    if (item.state != GridItem::State::live && item.state != GridItem::State::upcoming) return std::nullopt;
    LiveSnapshot s;
    s.channelHandle = std::string(handle);
    s.channelId = std::move(channelId);
    s.videoId = item.videoId;
    s.title = item.title;
    if (item.state == GridItem::State::live) {
        // The grid gives a live item no start time, so it is taken as started now.
        s.scheduledStart = now;
        s.actualStart = now;
    } else if (item.startTime) {
        // An upcoming item with a start time keeps it and gets no upcomingSince.
        s.scheduledStart = item.startTime;
    } else {
        // No start time given: upcoming since it was first seen.
        s.scheduledStart = now;
        s.upcomingSince = now;
    }
    return s;
}

}  // namespace telvane
