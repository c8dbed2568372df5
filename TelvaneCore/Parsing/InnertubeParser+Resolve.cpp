/*
 * Turns a resolve-URL answer into a watch outcome, a channel outcome or unusable, reading only the
 * top-level "endpoint" object. The watch endpoint is tried before the browse endpoint, and each id
 * must pass its shape check to be used. parseResolveURLVideoId keeps just the id of a watch
 * outcome.
 */
#include "TelvaneCore/Parsing/InnertubeParser.h"

namespace telvane {

using namespace sitejson;

InnertubeParser::ResolveOutcome InnertubeParser::parseResolveURL(Text data) {
    const auto doc = Document::open(data);
    const auto endpoint = objectAt(objectRoot(doc), "endpoint");
    // Without an endpoint object neither branch can be read.
    if (!endpoint) return ResolveOutcome::unusable();
    // The watch branch first; a malformed video id still lets a channel through.
    if (const auto videoId = stringAt(objectAt(endpoint, "watchEndpoint"), "videoId");
        videoId && hasVideoIdShape(*videoId)) {
        return ResolveOutcome::watch(std::string(*videoId));
    }
    // Also reached when there is no watch endpoint at all.
    if (const auto browseId = stringAt(objectAt(endpoint, "browseEndpoint"), "browseId");
        browseId && isChannelIdShape(*browseId)) {
        return ResolveOutcome::channel(std::string(*browseId));
    }
    return ResolveOutcome::unusable();
}

std::optional<std::string> InnertubeParser::parseResolveURLVideoId(std::string_view data) {
    auto outcome = parseResolveURL(data);
    // A channel outcome is dropped here as well as an unusable one.
    if (outcome.kind != ResolveOutcome::Kind::watch) return std::nullopt;
    return std::move(outcome.id);
}

}  // namespace telvane
