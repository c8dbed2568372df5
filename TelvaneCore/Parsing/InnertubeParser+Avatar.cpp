/*
 * Finds a channel's avatar image URL in a browse answer. It takes the avatar's source list from
 * the page header and keeps each source whose URL parses and passes the media sanitizer. It then
 * picks the widest source no wider than 176, or the narrowest one when all are wider.
 */
#include "TelvaneCore/Parsing/InnertubeParser.h"

#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane {

using namespace sitejson;

std::optional<std::string> InnertubeParser::channelAvatarURL(std::string_view browse) {
    const auto doc = Document::open(browse);
    const auto header = objectAt(objectRoot(doc), "header");
    if (!header) return std::nullopt;

    // The newer page header first; the old tabbed header only when that path is missing.
    Value sources;
    const auto image = objectPath(header, {"pageHeaderRenderer", "content", "pageHeaderViewModel", "image",
                                           "decoratedAvatarViewModel", "avatar", "avatarViewModel", "image"});
    if (image && hasMember(image, "sources")) {
        sources = member(image, "sources");
    } else {
        // Also reached when the newer path exists but has no "sources". The array check below then
        // decides whether anything was found.
        sources = member(objectPath(header, {"c4TabbedHeaderRenderer", "avatar"}), "thumbnails");
    }
    const auto list = asObjectArray(sources);
    if (!list) return std::nullopt;

    struct Candidate {
        std::int64_t width;
        std::string url;
    };
    std::vector<Candidate> candidates;
    for (const Element source : *list) {
        const auto object = asObject(source);
        auto url = owned(stringAt(object, "url"));
        if (!url) continue;
        if (url->starts_with("//")) url = "https:" + *url;
        if (!ParsedURL::parse(*url)) continue;
        auto safe = YouTubeURL::sanitizeMediaURL(*url);
        if (!safe) continue;
        // A missing width counts as 0. Such a source passes the 176 cap and loses to any wider
        // source under it.
        candidates.push_back({asInteger(member(object, "width")).value_or(0), std::move(*safe)});
    }

    const Candidate* pick = nullptr;
    for (const auto& c : candidates) {
        // Example: widths 88, 176 and 800 pick 176. With only 800 and 900, nothing passes here,
        // and the loop below picks 800. On equal widths the first one is kept.
        if (c.width <= 176 && (!pick || c.width > pick->width)) pick = &c;
    }
    if (!pick) {
        for (const auto& c : candidates) {
            if (!pick || c.width < pick->width) pick = &c;
        }
    }
    if (!pick) return std::nullopt;
    return pick->url;
}

}  // namespace telvane
