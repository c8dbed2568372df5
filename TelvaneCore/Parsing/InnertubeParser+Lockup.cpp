/*
 * Reads fields out of a lockup view model: title, thumbnail, duration, publish age, members-only
 * mark and a live or upcoming badge. visitBadges walks the badges over the thumbnail overlays, in
 * both the bottom-overlay shape and the older overlay-badge shape. visitMetadataRows walks the
 * metadata rows. The list-returning methods collect everything these helpers walk, while the
 * single-value readers stop at their first match.
 */
#include <cstdint>

#include "TelvaneCore/Parsing/InnertubeParser.h"
#include "TelvaneCore/Support/RelativeTime.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

using namespace sitejson;

namespace {

constexpr std::string_view kLiveStyle = "THUMBNAIL_OVERLAY_BADGE_STYLE_LIVE";
constexpr std::string_view kDefaultStyle = "THUMBNAIL_OVERLAY_BADGE_STYLE_DEFAULT";
constexpr std::string_view kMembersOnlyStyle = "BADGE_MEMBERS_ONLY";
// The width nearestThumbnailURL aims for.
constexpr std::int64_t kPreferredThumbnailWidth = 720;

// Both sides are lowercased, so "UPCOMING" matches "Upcoming".
bool equalsIgnoringCase(std::string_view a, std::string_view b) { return text::lowercased(a) == text::lowercased(b); }

std::vector<Object> objects(const std::optional<Array>& array) {
    std::vector<Object> out;
    if (!array) return out;
    for (const Element e : *array) out.push_back(objectOf(e));
    return out;
}

// lockupBadges without the list: every badge view model, in order, until
// `visit` answers true. Lockups until early 2026 carried their badges in an
// overlay badge view model, later ones in the bottom overlay.
template <class Visit>
void visitBadges(const Object& lockup, Visit visit) {
    const auto visitBadgeList = [&](const std::optional<Array>& badges) {
        return visitObjects(badges, [&](const Object& badge) {
            if (const auto model = objectAt(badge, "thumbnailBadgeViewModel")) return visit(*model);
            return false;
        });
    };
    visitObjects(objectArrayAt(InnertubeParser::lockupThumbnailViewModel(lockup), "overlays"),
                 [&](const Object& overlay) {
                     // Within one overlay, the bottom overlay's badges are walked before the older
                     // shape's. A true from visit stops the whole walk.
                     if (const auto bottom = objectAt(overlay, "thumbnailBottomOverlayViewModel")) {
                         if (visitBadgeList(objectArrayAt(bottom, "badges"))) return true;
                     }
                     const auto older = objectAt(overlay, "thumbnailOverlayBadgeViewModel");
                     // The older shape keeps its list under "thumbnailBadges", not "badges".
                     return older && visitBadgeList(objectArrayAt(older, "thumbnailBadges"));
                 });
}

// lockupMetadataRows without the list.
template <class Visit>
bool visitMetadataRows(const Object& lockup, Visit visit) {
    return visitObjects(objectArrayAt(objectPath(InnertubeParser::lockupMetadataViewModel(lockup),
                                                 {"metadata", "contentMetadataViewModel"}),
                                      "metadataRows"),
                        visit);
}

// The first metadata part whose text reads as an age, with the date it gives.
std::optional<std::pair<std::string_view, Date>> publishedPart(const Object& lockup, Date now) {
    std::optional<std::pair<std::string_view, Date>> found;
    visitMetadataRows(lockup, [&](const Object& row) {
        return visitObjects(objectArrayAt(row, "metadataParts"), [&](const Object& part) {
            const auto text = stringAt(objectAt(part, "text"), "content");
            if (!text) return false;
            // The first part that RelativeTime reads as a date stops the walk. Its text is kept as
            // a view into the parsed document.
            if (const auto date = RelativeTime::date(*text, now)) found.emplace(*text, *date);
            return found.has_value();
        });
    });
    return found;
}

}  // namespace

bool InnertubeParser::isDurationText(std::string_view s) {
    // ^\d+(:\d\d){1,2}$ with ASCII digits.
    std::size_t i = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    // At least one leading digit is needed. Example: "1:02:03" passes with two groups, and "12"
    // fails with none. "1:2" fails because each group needs two digits, and "1:02:03:04" fails
    // with three groups.
    if (i == 0) return false;
    int groups = 0;
    while (i < s.size()) {
        // Checking the remaining length first keeps s[i + 1] and s[i + 2] inside the string.
        if (s.size() - i < 3 || s[i] != ':' || s[i + 1] < '0' || s[i + 1] > '9' || s[i + 2] < '0' || s[i + 2] > '9') {
            return false;
        }
        i += 3;
        ++groups;
    }
    return groups == 1 || groups == 2;
}

InnertubeParser::OptObject InnertubeParser::lockupThumbnailViewModel(const Object& lockup) {
    return objectPath(lockup, {"contentImage", "thumbnailViewModel"});
}

std::vector<InnertubeParser::Object> InnertubeParser::lockupBadges(const Object& lockup) {
    std::vector<Object> badges;
    visitBadges(lockup, [&](const Object& badge) {
        badges.push_back(badge);
        return false;
    });
    return badges;
}

InnertubeParser::LockupBadge InnertubeParser::lockupLiveBadge(const Object& lockup) {
    bool live = false;
    bool upcoming = false;
    visitBadges(lockup, [&](const Object& badge) {
        const auto style = stringAt(badge, "badgeStyle");
        if (!style) return false;
        // A live badge ends the walk at once and wins over any upcoming badge met before it.
        if (*style == kLiveStyle) {
            live = true;
            return true;
        }
        if (*style == kDefaultStyle) {
            const auto text = stringAt(badge, "text");
            // Only a default-style badge whose text reads "Upcoming", in any case, marks an
            // upcoming stream.
            if (text && equalsIgnoringCase(*text, "Upcoming")) upcoming = true;
        }
        return false;
    });
    if (live) return LockupBadge::live;
    return upcoming ? LockupBadge::upcoming : LockupBadge::none;
}

InnertubeParser::OptObject InnertubeParser::lockupMetadataViewModel(const Object& lockup) {
    return objectPath(lockup, {"metadata", "lockupMetadataViewModel"});
}

std::optional<std::string> InnertubeParser::lockupTitle(const Object& lockup) {
    return ownedStringAt(objectAt(lockupMetadataViewModel(lockup), "title"), "content");
}

std::optional<std::string> InnertubeParser::lockupThumbnailURL(const Object& lockup) {
    return nearestThumbnailURL(objectArrayAt(objectAt(lockupThumbnailViewModel(lockup), "image"), "sources"));
}

std::optional<std::string> InnertubeParser::nearestThumbnailURL(const std::optional<Array>& sources) {
    auto distance = [](const Object& source) -> std::int64_t {
        const std::int64_t width = asInteger(member(source, "width")).value_or(0);
        // Widths far from any real image must not overflow the subtraction.
        if (width > INT64_MAX / 2 || width < INT64_MIN / 2) return INT64_MAX;
        const std::int64_t d = width - kPreferredThumbnailWidth;
        return d < 0 ? -d : d;
    };
    // The first of the nearest widths.
    std::optional<Object> best;
    std::int64_t bestDistance = 0;
    visitObjects(sources, [&](const Object& source) {
        const std::int64_t d = distance(source);
        // The strict comparison keeps the first of equal distances, so 480 listed before 960 wins.
        if (!best || d < bestDistance) {
            best = source;
            bestDistance = d;
        }
        return false;
    });
    if (!best) return std::nullopt;
    // The url comes from the chosen source only. A chosen source without one answers nothing, even
    // when another source has a url.
    return ownedStringAt(best, "url");
}

std::optional<std::string> InnertubeParser::lockupDurationText(const Object& lockup) {
    std::optional<std::string> found;
    visitBadges(lockup, [&](const Object& badge) {
        // The duration sits in a default-style badge. A default badge such as "Upcoming" fails
        // isDurationText, and the walk goes on.
        if (stringAt(badge, "badgeStyle") != kDefaultStyle) return false;
        const auto text = stringAt(badge, "text");
        if (text && isDurationText(*text)) found.emplace(*text);
        return found.has_value();
    });
    return found;
}

std::vector<InnertubeParser::Object> InnertubeParser::lockupMetadataRows(const Object& lockup) {
    return objects(objectArrayAt(objectPath(lockupMetadataViewModel(lockup), {"metadata", "contentMetadataViewModel"}),
                                 "metadataRows"));
}

std::optional<std::string> InnertubeParser::lockupPublishedText(const Object& lockup, Date now) {
    const auto part = publishedPart(lockup, now);
    if (!part) return std::nullopt;
    return std::string(part->first);
}

std::optional<Date> InnertubeParser::lockupPublishedDate(const Object& lockup, Date now) {
    // Each published reader walks the rows anew, so calling both reads the lockup twice.
    const auto part = publishedPart(lockup, now);
    if (!part) return std::nullopt;
    return part->second;
}

bool InnertubeParser::lockupIsMembersOnly(const Object& lockup) {
    // Answers true as soon as any row holds a badge view model with the members-only style.
    return visitMetadataRows(lockup, [](const Object& row) {
        return visitObjects(objectArrayAt(row, "badges"), [](const Object& badge) {
            return stringAt(objectAt(badge, "badgeViewModel"), "badgeStyle") == kMembersOnlyStyle;
        });
    });
}

}  // namespace telvane
