#include "TelvaneCore/Parsing/AudienceFeed.h"

#include <string>
#include <vector>

#include "TelvaneCore/Parsing/InnertubeParser.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

using namespace sitejson;

namespace {

InnertubeRequest request(std::string url, std::string_view videoId) {
    return InnertubeRequest{"POST", std::move(url),
                            Json{{"context", innertube::webUSContext()}, {"videoId", std::string(videoId)}}};
}

std::optional<Object> findObject(std::string_view key, const Element& value, int depth);

// Depth first: the object's own member under `key` wins, then each member in turn.
std::optional<Object> findInObject(std::string_view key, const Object& object, int depth) {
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

std::optional<Object> findObject(std::string_view key, const std::optional<Object>& in) {
    if (!in) return std::nullopt;
    return findInObject(key, *in, 0);
}

struct CodePoint {
    char32_t value;
    std::size_t start;
    std::size_t end;
};

std::vector<CodePoint> codePoints(std::string_view s) {
    std::vector<CodePoint> out;
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t start = pos;
        const char32_t c = text::nextCodePoint(s, pos);
        out.push_back({c, start, pos});
    }
    return out;
}

std::optional<AudienceReading::Viewers> countPath(const std::optional<std::string>& viewText, const Object& renderer) {
    if (viewText) {
        if (auto n = AudienceFeed::leadingCount(*viewText)) return AudienceReading::Viewers::watching(*n);
    }
    if (const auto original = stringAt(renderer, "originalViewCount")) {
        if (auto n = text::wholeNumber(*original); n && *n > 0) return AudienceReading::Viewers::watching(*n);
    }
    return std::nullopt;
}

std::optional<AudienceReading::Viewers> viewers(const Object& renderer) {
    const auto viewText = runsFirstText(member(renderer, "viewCount"));
    if (flagAt(renderer, "isLive")) return countPath(viewText, renderer);
    if (viewText) {
        if (text::lowercased(*viewText).find("watching") != std::string::npos) return countPath(viewText, renderer);
        return AudienceReading::Viewers::notLive();
    }
    if (renderer.size() == 0 || !hasMember(renderer, "isLive")) return std::nullopt;
    return AudienceReading::Viewers::notLive();
}

std::optional<std::string> subscribers(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const auto points = codePoints(*text);
    std::size_t i = 0;
    while (i < points.size() && text::isWhitespaceOrNewline(points[i].value)) ++i;
    if (i == points.size() || !text::isNumber(points[i].value)) return std::nullopt;
    std::size_t j = i;
    while (j < points.size() && !text::isWhitespaceOrNewline(points[j].value)) ++j;
    const std::size_t end = j < points.size() ? points[j].start : text->size();
    return text->substr(points[i].start, end - points[i].start);
}

std::optional<std::int64_t> likes(const std::optional<Object>& primary, const Object& root) {
    const auto entity = findObject("likeCountEntity", root);
    if (const auto count = stringAt(entity, "likeCountIfIndifferentNumber")) {
        if (auto n = text::wholeNumber(*count)) return n;
    }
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
    auto points = codePoints(text);
    std::size_t first = 0;
    std::size_t last = points.size();
    while (first < last && text::isBlank(points[first].value)) ++first;
    while (last > first && text::isBlank(points[last - 1].value)) --last;

    std::size_t i = first;
    while (i < last && (points[i].value == U',' || text::isNumber(points[i].value))) ++i;
    if (i < last && !text::isWhitespaceOrNewline(points[i].value)) return std::nullopt;

    std::string digits;
    for (std::size_t k = first; k < i; ++k) {
        const char32_t c = points[k].value;
        if (c == U',') continue;
        if (c < U'0' || c > U'9') return std::nullopt;
        digits += static_cast<char>(c);
    }
    if (digits.empty()) return std::nullopt;
    return text::wholeNumber(digits);
}

std::optional<AudienceReading> AudienceFeed::parse(std::string_view data) {
    if (data.empty()) return std::nullopt;
    const auto doc = Document::open(data);
    const auto root = objectRoot(doc);
    if (!root) return std::nullopt;

    const auto primary = findObject("videoPrimaryInfoRenderer", root);
    auto countRenderer = findObject("videoViewCountRenderer", primary);
    if (!countRenderer) countRenderer = findObject("videoViewCountRenderer", root);
    const auto secondary = findObject("videoSecondaryInfoRenderer", root);
    auto ownerRenderer = findObject("videoOwnerRenderer", secondary);
    if (!ownerRenderer) ownerRenderer = findObject("videoOwnerRenderer", root);

    AudienceReading reading;
    if (countRenderer) reading.viewers = viewers(*countRenderer);
    if (ownerRenderer) reading.subscribers = subscribers(runsFirstText(member(ownerRenderer, "subscriberCountText")));
    reading.likes = likes(primary, *root);
    if (!reading.viewers && !reading.subscribers && !reading.likes) return std::nullopt;
    return reading;
}

}  // namespace telvane
