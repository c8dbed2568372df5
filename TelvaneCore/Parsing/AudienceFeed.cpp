/*
 * Builds the two POST requests for a video's audience and reads either answer into viewers,
 * subscribers and likes. The reader parses the JSON and searches it depth first for the renderer
 * objects it needs. It looks inside the primary and secondary info renderers first and falls back
 * to the whole answer. The reader takes only a bounded head of each count text, so a long text
 * costs no more than a short one. Any one of the three values is enough for a reading; with none
 * of them, the answer yields nothing.
 */
#include "TelvaneCore/Parsing/AudienceFeed.h"

#include <string>

#include "TelvaneCore/Parsing/InnertubeParser.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

using namespace sitejson;

namespace {

// Both public requests share this body; only the endpoint URL differs.
InnertubeRequest request(std::string url, std::string_view videoId) {
    return InnertubeRequest{"POST", std::move(url),
                            Json{{"context", innertube::webUSContext()}, {"videoId", std::string(videoId)}}};
}

// Declared ahead of its definition because it and `findInObject` call each other.
std::optional<Object> findObject(std::string_view key, const Element& value, int depth);

// Depth first: the object's own member under `key` wins, then each member in turn.
std::optional<Object> findInObject(std::string_view key, const Object& object, int depth) {
    // Each step into an object or array raises the depth, so a deeply nested answer ends in
    // nothing rather than deep recursion.
    if (depth > maxWalkDepth) return std::nullopt;
    if (auto direct = objectAt(object, key)) return direct;
    for (const auto field : object) {
        if (auto hit = findObject(key, field.value, depth + 1)) return hit;
    }
    return std::nullopt;
}

std::optional<Object> findObject(std::string_view key, const Element& value, int depth) {
    if (depth > maxWalkDepth) return std::nullopt;
    if (value.is_object()) return findInObject(key, objectOf(value), depth);
    if (value.is_array()) {
        for (const Element e : arrayOf(value)) {
            if (auto hit = findObject(key, e, depth + 1)) return hit;
        }
    }
    return std::nullopt;
}

// Lets lookups be chained: an absent parent gives an absent result without a separate check.
std::optional<Object> findObject(std::string_view key, const std::optional<Object>& in) {
    if (!in) return std::nullopt;
    return findInObject(key, *in, 0);
}

// Count texts are a few words; nothing past this many bytes is looked at, so
// an absurd text costs no more than a short one.
constexpr std::size_t kCountTextLimit = 256;

// The start of `text` up to the limit, not cutting a character in two.
std::string_view countHead(std::string_view text) {
    if (text.size() <= kCountTextLimit) return text;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut falls on a character's lead
    // byte. If a three-byte character starts at byte 255, `end` moves from 256 to 255.
    std::size_t end = kCountTextLimit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// The displayed text wins: "1,234 watching now" gives 1234. Without a leading count it falls back
// to `originalViewCount`, but only when that is above zero.
std::optional<AudienceReading::Viewers> countPath(const std::optional<std::string>& viewText, const Object& renderer) {
    if (viewText) {
        if (auto n = AudienceFeed::leadingCount(*viewText)) return AudienceReading::Viewers::watching(*n);
    }
    if (const auto original = stringAt(renderer, "originalViewCount")) {
        if (auto n = text::wholeNumber(*original); n && *n > 0) return AudienceReading::Viewers::watching(*n);
    }
    return std::nullopt;
}

// Checks run in this order: a "waiting" text gives nothing, a set live flag reads a count, and a
// text without "watching" (such as "5,000 views") means not live.
std::optional<AudienceReading::Viewers> viewers(const Object& renderer) {
    const auto viewText = runsFirstText(member(renderer, "viewCount"));
    const std::string words = viewText ? text::lowercased(countHead(*viewText)) : std::string();
    // A scheduled stream's "6 waiting" counts people waiting for it to
    // start: no one is watching yet, whatever its live flag says.
    if (words.find("waiting") != std::string::npos) return std::nullopt;
    if (flagAt(renderer, "isLive")) return countPath(viewText, renderer);
    if (viewText) {
        if (words.find("watching") != std::string::npos) return countPath(viewText, renderer);
        return AudienceReading::Viewers::notLive();
    }
    // With no text, an empty renderer or one without an `isLive` member tells nothing. An `isLive`
    // that is present but not set means not live.
    if (renderer.size() == 0 || !hasMember(renderer, "isLive")) return std::nullopt;
    return AudienceReading::Viewers::notLive();
}

// The first word of the text when it starts with a number ("1.2M").
std::optional<std::string> subscribers(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::string_view head = countHead(*text);
    std::size_t pos = 0;
    std::size_t start = 0;
    // Starting `c` as a space makes the loop read at least one code point. `start` keeps the
    // offset of the code point being read, so it ends at the first non-blank character.
    char32_t c = U' ';
    while (pos < head.size() && text::isWhitespaceOrNewline(c)) {
        start = pos;
        c = text::nextCodePoint(head, pos);
    }
    // A blank text, or one like "No subscribers" whose first character is not a number, gives
    // nothing.
    if (text::isWhitespaceOrNewline(c) || !text::isNumber(c)) return std::nullopt;
    // `end` moves past each non-blank code point until the first blank one, so "1.2M subscribers"
    // yields "1.2M".
    std::size_t end = pos;
    while (pos < head.size() && !text::isWhitespaceOrNewline(text::nextCodePoint(head, pos))) end = pos;
    // A word that runs into the limit was not read whole.
    if (end == head.size() && head.size() < text->size()) return std::nullopt;
    return std::string(head.substr(start, end - start));
}

// The entity's plain number is preferred. Otherwise the like button's accessibility text is read
// after "along with ", so "... along with 1,234 other people" gives 1234.
std::optional<std::int64_t> likes(const std::optional<Object>& primary, const Object& root) {
    const auto entity = findObject("likeCountEntity", root);
    if (const auto count = stringAt(entity, "likeCountIfIndifferentNumber")) {
        if (auto n = text::wholeNumber(*count)) return n;
    }
    // When a primary renderer exists, only it is searched for the button; the rest of the answer
    // is not tried.
    const auto button = primary ? findObject("likeButtonViewModel", primary) : findObject("likeButtonViewModel", root);
    const auto defaultButton = findObject("defaultButtonViewModel", button);
    const auto label = stringAt(objectAt(defaultButton, "buttonViewModel"), "accessibilityText");
    if (!label) return std::nullopt;
    constexpr std::string_view kAlongWith = "along with ";
    const auto at = label->find(kAlongWith);
    if (at == std::string_view::npos) return std::nullopt;
    return AudienceFeed::leadingCount(label->substr(at + kAlongWith.size()));
}

}  // namespace

std::optional<InnertubeRequest> AudienceFeed::nextRequest(std::string_view videoId) {
    if (!hasVideoIdShape(videoId)) return std::nullopt;
    return request(innertube::nextURL(), videoId);
}

std::optional<InnertubeRequest> AudienceFeed::refreshRequest(std::string_view videoId) {
    if (!hasVideoIdShape(videoId)) return std::nullopt;
    return request(innertube::updatedMetadataURL(), videoId);
}

std::optional<std::int64_t> AudienceFeed::leadingCount(std::string_view text) {
    const std::string_view head = countHead(text);
    std::size_t pos = 0;
    std::optional<char32_t> c;  // the character being looked at; none past the end
    const auto next = [&] { c = pos < head.size() ? std::optional(text::nextCodePoint(head, pos)) : std::nullopt; };
    // Leading blanks are skipped; an empty text leaves `c` empty at once.
    next();
    while (c && text::isBlank(*c)) next();

    std::string digits;
    // Commas are skipped wherever they fall, so "1,2,3" reads as 123.
    for (; c && (*c == U',' || text::isNumber(*c)); next()) {
        if (*c == U',') continue;
        // A character that counts as a number but is not an ASCII digit makes the whole text give
        // nothing.
        if (*c < U'0' || *c > U'9') return std::nullopt;
        digits += static_cast<char>(*c);
    }
    // The number must end at whitespace or at the end of the text, so "12K watching" and "1.2M"
    // both give nothing.
    if (c && !text::isWhitespaceOrNewline(*c)) return std::nullopt;
    // Digits that run into the limit were not read whole.
    if (!c && head.size() < text.size()) return std::nullopt;
    // A text such as "watching", with no digits before its first word, gives nothing.
    if (digits.empty()) return std::nullopt;
    return text::wholeNumber(digits);
}

std::optional<AudienceReading> AudienceFeed::parse(std::string_view data) {
    if (data.empty()) return std::nullopt;
    const auto doc = Document::open(data);
    const auto root = objectRoot(doc);
    if (!root) return std::nullopt;

    // Each renderer is looked for first inside its info renderer, then anywhere in the answer.
    const auto primary = findObject("videoPrimaryInfoRenderer", root);
    auto countRenderer = findObject("videoViewCountRenderer", primary);
    if (!countRenderer) countRenderer = findObject("videoViewCountRenderer", root);
    const auto secondary = findObject("videoSecondaryInfoRenderer", root);
    auto ownerRenderer = findObject("videoOwnerRenderer", secondary);
    if (!ownerRenderer) ownerRenderer = findObject("videoOwnerRenderer", root);

    AudienceReading reading;
    if (countRenderer) reading.viewers = viewers(*countRenderer);
    if (ownerRenderer) reading.subscribers = subscribers(runsFirstText(member(ownerRenderer, "subscriberCountText")));
    // Likes are read from the whole answer whether or not the other renderers were found.
    reading.likes = likes(primary, *root);
    if (!reading.viewers && !reading.subscribers && !reading.likes) return std::nullopt;
    return reading;
}

}  // namespace telvane
