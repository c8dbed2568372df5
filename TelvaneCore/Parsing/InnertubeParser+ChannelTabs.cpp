/*
 * Reads the selected tab of a channel tab answer into live-stream or upload snapshots.
 * selectedTabItems finds the selected tab's item array, either in the rich grid or in the older
 * section-list grid. readSelectedGrid walks that array through readGridEntry, counts entries in a
 * GridTally and hands each item to a per-tab callback. The two parse methods supply callbacks that
 * filter by GridOwner and build LiveSnapshot values. selectedTabIsForeign tells whether the
 * selected tab holds content of neither known layout.
 */
#include "TelvaneCore/Parsing/InnertubeParser.h"
#include "TelvaneCore/Support/RelativeTime.h"

namespace telvane {

using namespace sitejson;

namespace {

// The selected tab's items, read one by one; nothing when the tab cannot be
// found, or when it lists items of which none could be read. Stops where
// `take` answers false, or after the first maxGridItems items: `unread`, when
// given, gets the number of entries left past them.
template <class Take>
bool readSelectedGrid(Text data, Date now, std::size_t* unread, Take take) {
    // Cleared first, so every early false return leaves 0.
    if (unread) *unread = 0;
    const auto doc = Document::open(data);
    if (!doc) return false;
    const auto items = InnertubeParser::selectedTabItems(*doc);
    if (!items) return false;
    InnertubeParser::GridTally tally;
    std::size_t at = 0;
    std::size_t left = 0;
    for (const Element element : *items) {
        const auto entry = InnertubeParser::readGridEntry(objectOf(element), now);
        ++at;
        // Non-item elements, such as continuations, neither count toward maxGridItems nor end the
        // walk.
        if (entry.kind == InnertubeParser::GridEntry::Kind::notAnItem) continue;
        if (static_cast<std::size_t>(tally.seen) == InnertubeParser::maxGridItems) {
            // The bound is checked before counting, so the first item past it is itself unread.
            // Example: 10 elements, maxGridItems 3, and the fourth item is element 5 (at = 5).
            // Then left = 10 - 5 + 1 = 6, which counts that element and every one after it,
            // non-items included.
            left = items->size() - at + 1;
            break;
        }
        tally.count(entry.item);
        // An unreadable entry carries no item. It is counted in the tally but never passed to
        // take.
        if (entry.item && !take(*entry.item)) break;
    }
    // Only the entries counted before the walk stopped go into this verdict.
    if (tally.unreadable()) return false;
    if (unread) *unread = left;
    return true;
}

LiveSnapshot tabSnapshot(const InnertubeParser::GridItem& item, std::string_view handle, std::string_view channelId) {
    LiveSnapshot s;
    s.channelHandle = std::string(handle);
    s.channelId = std::string(channelId);
    s.videoId = item.videoId;
    s.title = item.title;
    s.thumbnailURL = item.thumbnailURL;
    return s;
}

std::optional<Array> channelTabs(const Document& answer) {
    return objectArrayAt(objectPath(answer.rootObject(), {"contents", "twoColumnBrowseResultsRenderer"}), "tabs");
}

}  // namespace

bool InnertubeParser::selectedTabIsForeign(const Document& answer) {
    bool selected = false;
    // visitObjects stops at the first selected tab. known is true only when that tab's content
    // holds a rich grid or a section list. An answer with no selected tab is not foreign.
    const bool known = visitObjects(channelTabs(answer), [&](const Object& tab) {
        const auto renderer = objectAt(tab, "tabRenderer");
        if (!flagAt(renderer, "selected")) return false;
        selected = true;
        const auto content = objectAt(renderer, "content");
        return hasMember(content, "richGridRenderer") || hasMember(content, "sectionListRenderer");
    });
    return selected && !known;
}

std::optional<Array> InnertubeParser::selectedTabItems(const Document& answer) {
    const auto tabs = channelTabs(answer);
    if (!tabs) return std::nullopt;
    for (const Element tab : *tabs) {
        const auto renderer = objectAt(asObject(tab), "tabRenderer");
        if (!flagAt(renderer, "selected")) continue;
        const auto content = objectAt(renderer, "content");
        // The rich grid wins. The section-list path is searched only when it is absent.
        if (auto grid = objectArrayAt(objectAt(content, "richGridRenderer"), "contents")) return grid;
        // The layout before the rich grid: a section list holding a grid.
        std::optional<Array> older;
        visitObjects(objectArrayAt(objectAt(content, "sectionListRenderer"), "contents"), [&](const Object& section) {
            return visitObjects(objectArrayAt(objectAt(section, "itemSectionRenderer"), "contents"),
                                [&](const Object& part) {
                                    // Each part overwrites `older`. The walk stops at the first
                                    // part that has a grid "items" array.
                                    older = objectArrayAt(objectAt(part, "gridRenderer"), "items");
                                    return older.has_value();
                                });
        });
        // A selected tab with neither layout falls through, so a later tab marked selected could
        // still answer.
        if (older) return older;
    }
    return std::nullopt;
}

std::optional<std::vector<LiveSnapshot>> InnertubeParser::parseChannelLiveTab(Text data, std::string_view handle,
                                                                              std::string_view channelId, Date now,
                                                                              std::size_t* unread) {
    // true marks the tab as the channel's own page, so items without a byline are kept.
    const GridOwner owner{channelId, true};
    std::vector<LiveSnapshot> result;
    const bool readable = readSelectedGrid(data, now, unread, [&](const GridItem& item) {
        if (!owner.keeps(item.bylineChannelId)) return true;
        // Past streams follow the live and upcoming ones; an item whose
        // state could not be read is passed over.
        if (item.state == GridItem::State::past) return false;
        auto stream = gridItemStream(item, handle, std::string(channelId), now);
        if (stream) {
            // gridItemStream sets no thumbnail, so it is copied from the grid item here.
            stream->thumbnailURL = item.thumbnailURL;
            result.push_back(std::move(*stream));
        }
        return true;
    });
    if (!readable) return std::nullopt;
    return result;
}

std::vector<LiveSnapshot> InnertubeParser::parseChannelVideosTab(Text data, std::string_view handle,
                                                                 std::string_view channelId, Date now,
                                                                 std::size_t* unread) {
    const GridOwner owner{channelId, true};
    std::vector<LiveSnapshot> result;
    const bool readable = readSelectedGrid(data, now, unread, [&](const GridItem& item) {
        // An item without a duration (live, upcoming) is no upload.
        if (!item.durationText || !owner.keeps(item.bylineChannelId)) return true;
        LiveSnapshot s = tabSnapshot(item, handle, channelId);
        if (item.publishedText) s.publishedAt = RelativeTime::date(*item.publishedText, now);
        if (item.membersOnly) s.membersOnly = true;
        result.push_back(std::move(s));
        return true;
    });
    // Unlike the live tab, an unreadable grid answers an empty list here, the same as a tab
    // without uploads.
    if (!readable) return {};
    return result;
}

}  // namespace telvane
