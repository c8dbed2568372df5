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
constexpr std::int64_t kPreferredThumbnailWidth = 720;

bool equalsIgnoringCase(std::string_view a, std::string_view b) { return text::lowercased(a) == text::lowercased(b); }

std::vector<Object> objects(const std::optional<Array>& array) {
    std::vector<Object> out;
    if (!array) return out;
    for (const Element e : *array) out.push_back(objectOf(e));
    return out;
}

}  // namespace

bool InnertubeParser::isDurationText(std::string_view s) {
    // ^\d+(:\d\d){1,2}$ with ASCII digits.
    std::size_t i = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == 0) return false;
    int groups = 0;
    while (i < s.size()) {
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
    for (const Object& overlay : objects(objectArrayAt(lockupThumbnailViewModel(lockup), "overlays"))) {
        const auto bottom = objectAt(overlay, "thumbnailBottomOverlayViewModel");
        if (!bottom) continue;
        for (const Object& badge : objects(objectArrayAt(bottom, "badges"))) {
            if (auto model = objectAt(badge, "thumbnailBadgeViewModel")) badges.push_back(*model);
        }
    }
    return badges;
}

InnertubeParser::LockupBadge InnertubeParser::lockupLiveBadge(const Object& lockup) {
    bool upcoming = false;
    for (const Object& badge : lockupBadges(lockup)) {
        const auto style = stringAt(badge, "badgeStyle");
        if (!style) continue;
        if (*style == kLiveStyle) return LockupBadge::live;
        if (*style == kDefaultStyle) {
            const auto text = stringAt(badge, "text");
            if (text && equalsIgnoringCase(*text, "Upcoming")) upcoming = true;
        }
    }
    return upcoming ? LockupBadge::upcoming : LockupBadge::none;
}

InnertubeParser::OptObject InnertubeParser::lockupMetadataViewModel(const Object& lockup) {
    return objectPath(lockup, {"metadata", "lockupMetadataViewModel"});
}

std::optional<std::string> InnertubeParser::lockupTitle(const Object& lockup) {
    return ownedStringAt(objectAt(lockupMetadataViewModel(lockup), "title"), "content");
}

std::optional<std::string> InnertubeParser::lockupThumbnailURL(const Object& lockup) {
    const auto sources = objects(objectArrayAt(objectAt(lockupThumbnailViewModel(lockup), "image"), "sources"));
    if (sources.empty()) return std::nullopt;
    auto distance = [](const Object& source) -> std::int64_t {
        const std::int64_t width = asInteger(member(source, "width")).value_or(0);
        // Widths far from any real image must not overflow the subtraction.
        if (width > INT64_MAX / 2 || width < INT64_MIN / 2) return INT64_MAX;
        const std::int64_t d = width - kPreferredThumbnailWidth;
        return d < 0 ? -d : d;
    };
    const Object* best = &sources.front();
    std::int64_t bestDistance = distance(*best);
    for (std::size_t i = 1; i < sources.size(); ++i) {
        const std::int64_t d = distance(sources[i]);
        if (d < bestDistance) {
            best = &sources[i];
            bestDistance = d;
        }
    }
    return ownedStringAt(*best, "url");
}

std::optional<std::string> InnertubeParser::lockupDurationText(const Object& lockup) {
    for (const Object& badge : lockupBadges(lockup)) {
        if (stringAt(badge, "badgeStyle") != kDefaultStyle) continue;
        const auto text = stringAt(badge, "text");
        if (text && isDurationText(*text)) return std::string(*text);
    }
    return std::nullopt;
}

std::vector<InnertubeParser::Object> InnertubeParser::lockupMetadataRows(const Object& lockup) {
    return objects(objectArrayAt(objectPath(lockupMetadataViewModel(lockup), {"metadata", "contentMetadataViewModel"}),
                                 "metadataRows"));
}

std::optional<std::string> InnertubeParser::lockupPublishedText(const Object& lockup, Date now) {
    for (const Object& row : lockupMetadataRows(lockup)) {
        for (const Object& part : objects(objectArrayAt(row, "metadataParts"))) {
            const auto text = stringAt(objectAt(part, "text"), "content");
            if (text && RelativeTime::date(*text, now)) return std::string(*text);
        }
    }
    return std::nullopt;
}

bool InnertubeParser::lockupIsMembersOnly(const Object& lockup) {
    for (const Object& row : lockupMetadataRows(lockup)) {
        for (const Object& badge : objects(objectArrayAt(row, "badges"))) {
            if (stringAt(objectAt(badge, "badgeViewModel"), "badgeStyle") == kMembersOnlyStyle) return true;
        }
    }
    return false;
}

}  // namespace telvane
