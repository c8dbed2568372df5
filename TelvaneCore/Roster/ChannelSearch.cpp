/*
 * Decides from typed text whether to look a channel up directly, to search, or to do nothing, and
 * turns a search answer into channel picks. parse walks the document's contents depth-first down
 * to maxWalkDepth and reads each channelRenderer object into a pick, keeping at most maxResults
 * and dropping repeated channel ids. readPick needs a channel-id-shaped id and a non-blank title;
 * detail, avatar and handle are optional.
 */
#include "TelvaneCore/Roster/ChannelSearch.h"

#include <set>

#include "TelvaneCore/Parsing/InnertubeParser.h"
#include "TelvaneCore/Parsing/SiteJSON.h"
#include "TelvaneCore/Roster/WatchList.h"
#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane::ChannelSearch {

using namespace sitejson;

namespace {

// A display text is read from an object only (simpleText, else runs).
std::optional<std::string> displayText(const std::optional<Object>& parent, std::string_view key) {
    const Value value = member(parent, key);
    // A bare string under the key is not taken as text; only an object is read.
    if (!asObject(value)) return std::nullopt;
    return InnertubeParser::text(value);
}

bool mentionsSubscriber(const std::string& s) { return text::lowercased(s).find("subscriber") != std::string::npos; }

std::optional<ChannelPick> readPick(const Object& object) {
    const std::optional<Object> channel = object;
    auto id = stringAt(channel, "channelId");
    if (!id || !isChannelIdShape(*id)) return std::nullopt;
    auto rawTitle = displayText(channel, "title");
    if (!rawTitle) return std::nullopt;
    std::string title = text::trimmed(*rawTitle);
    if (title.empty()) return std::nullopt;

    std::optional<std::string> detail;
    // videoCountText is tried first; the first text that mentions "subscriber" in any letter case
    // becomes the detail.
    for (auto key : {"videoCountText", "subscriberCountText"}) {
        if (auto t = displayText(channel, key); t && mentionsSubscriber(*t)) {
            detail = std::move(t);
            break;
        }
    }

    std::optional<std::string> avatar;
    // The last entry of the thumbnail list is used; the size check keeps an empty list from being
    // indexed.
    if (const auto thumbs = arrayAt(objectAt(channel, "thumbnail"), "thumbnails"); thumbs && thumbs->size() > 0) {
        if (auto url = owned(stringAt(asObject(thumbs->at(thumbs->size() - 1).value_unsafe()), "url"))) {
            if (url->starts_with("//")) url = "https:" + *url;
            if (ParsedURL::parse(*url)) avatar = std::move(url);
        }
    }

    std::optional<std::string> handle;
    if (auto base = stringAt(objectPath(channel, {"navigationEndpoint", "browseEndpoint"}), "canonicalBaseUrl");
        base && base->starts_with("/@")) {
        // "/@name" gives "name"; a percent-encoded handle is decoded, one that fails to decode is
        // kept raw, and the constructor drops either if it is not handle-shaped.
        const std::string_view rest = base->substr(2);
        handle = percentDecoded(rest).value_or(std::string(rest));
    }
    return ChannelPick(std::string(*id), std::move(title), std::move(handle), std::move(avatar), std::move(detail));
}

struct Walk {
    std::vector<ChannelPick> picks;
    std::set<std::string> seen;

    void visit(const Object& channel) {
        // Once maxResults (8) picks are in, further renderers are ignored, though the walk still
        // goes on.
        if (picks.size() >= maxResults) return;
        auto pick = readPick(channel);
        // The first pick of a channel id wins; later repeats are dropped.
        if (!pick || !seen.insert(pick->channelId).second) return;
        picks.push_back(std::move(*pick));
    }

    void walk(const Element& value, int depth) {
        if (depth > maxWalkDepth) return;
        if (const auto object = asObject(value)) {
            // A renderer is both read and descended into, so renderers nested inside it are found
            // too.
            if (const auto channel = objectAt(object, "channelRenderer")) visit(*channel);
            for (const auto field : *object) walk(field.value, depth + 1);
        } else if (const auto array = asArray(value)) {
            for (const Element e : *array) walk(e, depth + 1);
        }
    }
};

}  // namespace

Plan plan(std::string_view typed) {
    std::string text = text::trimmed(typed);
    const bool hasSlash = text.find('/') != std::string::npos;
    // Text shaped like a handle, URL or id is first tried as a direct channel.
    if (text.starts_with('@') || hasSlash || isChannelIdShape(text)) {
        if (WatchList::parseOne(text)) return Plan::direct();
    }
    // Text with a slash that does not name a channel gives nothing rather than a search.
    if (hasSlash) return Plan::nothing();
    // If the handle did not parse, the leading "@" and blanks after it are dropped: "@ lofi"
    // searches "lofi".
    if (text.starts_with('@')) text = text::trimmedBlanks(std::string_view(text).substr(1));
    // Counting graphemes, a single accented letter typed as two code points still counts as one,
    // and gives nothing.
    if (text::graphemeCount(text) >= minQueryLength) return Plan::search(std::move(text));
    return Plan::nothing();
}

std::optional<std::vector<ChannelPick>> parse(std::string_view bytes) {
    const auto doc = Document::open(bytes);
    const Value contents = member(objectRoot(doc), "contents");
    // No "contents" gives nothing; contents without any renderers give an empty list.
    if (!contents) return std::nullopt;
    Walk walk;
    walk.walk(*contents, 0);
    return std::move(walk.picks);
}

}  // namespace telvane::ChannelSearch
