#include "TelvaneCore/Roster/ChannelSearch.h"

#include <set>

#include <simdjson.h>

#include "TelvaneCore/Roster/WatchList.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane::ChannelSearch {

namespace {

using simdjson::dom::element;
using simdjson::dom::object;

constexpr int maxDepth = 256;  // hostile nesting must not exhaust the stack

std::string trimBlanks(std::string_view s) {
    // Blanks are horizontal white space; line breaks stay.
    auto isBlank = [](char32_t c) {
        return c == U'\t' || c == U' ' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
               c == 0x205F || c == 0x3000;
    };
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t next = start;
        if (!isBlank(text::nextCodePoint(s, next))) break;
        start = next;
    }
    std::size_t end = start;
    for (std::size_t pos = start; pos < s.size();) {
        if (!isBlank(text::nextCodePoint(s, pos))) end = pos;
    }
    return std::string(s.substr(start, end - start));
}

std::optional<std::string_view> stringAt(object o, std::string_view key) {
    std::string_view value;
    if (o[key].get_string().get(value) != simdjson::SUCCESS) return std::nullopt;
    return value;
}

// "simpleText", else the joined "text" of "runs"; an empty join gives nothing.
std::optional<std::string> displayText(object parent, std::string_view key) {
    object o;
    if (parent[key].get_object().get(o) != simdjson::SUCCESS) return std::nullopt;
    if (auto simple = stringAt(o, "simpleText")) return std::string(*simple);
    simdjson::dom::array runs;
    if (o["runs"].get_array().get(runs) != simdjson::SUCCESS) return std::nullopt;
    std::string joined;
    for (element run : runs) {
        object r;
        if (run.get_object().get(r) != simdjson::SUCCESS) continue;
        if (auto t = stringAt(r, "text")) joined += *t;
    }
    if (joined.empty()) return std::nullopt;
    return joined;
}

bool mentionsSubscriber(const std::string& s) { return text::lowercased(s).find("subscriber") != std::string::npos; }

std::optional<ChannelPick> readPick(object channel) {
    auto id = stringAt(channel, "channelId");
    if (!id || !WatchList::isChannelId(*id)) return std::nullopt;
    auto rawTitle = displayText(channel, "title");
    if (!rawTitle) return std::nullopt;
    std::string title = text::trimmed(*rawTitle);
    if (title.empty()) return std::nullopt;

    std::optional<std::string> detail;
    for (auto key : {"videoCountText", "subscriberCountText"}) {
        if (auto t = displayText(channel, key); t && mentionsSubscriber(*t)) {
            detail = std::move(t);
            break;
        }
    }

    std::optional<std::string> avatar;
    simdjson::dom::array thumbs;
    if (channel["thumbnail"]["thumbnails"].get_array().get(thumbs) == simdjson::SUCCESS && thumbs.size() > 0) {
        object last;
        if (thumbs.at(thumbs.size() - 1).get_object().get(last) == simdjson::SUCCESS) {
            if (auto url = stringAt(last, "url")) {
                std::string u(*url);
                if (u.starts_with("//")) u = "https:" + u;
                if (ParsedURL::parse(u)) avatar = std::move(u);
            }
        }
    }

    std::optional<std::string> handle;
    std::string_view base;
    if (channel["navigationEndpoint"]["browseEndpoint"]["canonicalBaseUrl"].get_string().get(base) == simdjson::SUCCESS &&
        base.starts_with("/@")) {
        const std::string_view rest = base.substr(2);
        handle = percentDecoded(rest).value_or(std::string(rest));
    }
    return ChannelPick(std::string(*id), std::move(title), std::move(handle), std::move(avatar), std::move(detail));
}

struct Walk {
    std::vector<ChannelPick> picks;
    std::set<std::string> seen;

    void visit(object channel) {
        if (picks.size() >= maxResults) return;
        auto pick = readPick(channel);
        if (!pick || !seen.insert(pick->channelId).second) return;
        picks.push_back(std::move(*pick));
    }

    void walk(element value, int depth) {
        if (depth > maxDepth) return;
        object o;
        simdjson::dom::array a;
        if (value.get_object().get(o) == simdjson::SUCCESS) {
            object channel;
            if (o["channelRenderer"].get_object().get(channel) == simdjson::SUCCESS) visit(channel);
            for (auto field : o) walk(field.value, depth + 1);
        } else if (value.get_array().get(a) == simdjson::SUCCESS) {
            for (element e : a) walk(e, depth + 1);
        }
    }
};

}  // namespace

Plan plan(std::string_view typed) {
    std::string text = text::trimmed(typed);
    const bool hasSlash = text.find('/') != std::string::npos;
    if (text.starts_with('@') || hasSlash || WatchList::isChannelId(text)) {
        if (WatchList::parseOne(text)) return Plan::direct();
    }
    if (hasSlash) return Plan::nothing();
    if (text.starts_with('@')) text = trimBlanks(std::string_view(text).substr(1));
    if (text::graphemeCount(text) >= minQueryLength) return Plan::search(std::move(text));
    return Plan::nothing();
}

std::optional<std::vector<ChannelPick>> parse(std::string_view bytes) {
    simdjson::dom::parser parser;
    element root;
    if (parser.parse(bytes.data(), bytes.size()).get(root) != simdjson::SUCCESS) return std::nullopt;
    object top;
    if (root.get_object().get(top) != simdjson::SUCCESS) return std::nullopt;
    element contents;
    if (top["contents"].get(contents) != simdjson::SUCCESS) return std::nullopt;
    Walk walk;
    walk.walk(contents, 0);
    return std::move(walk.picks);
}

}  // namespace telvane::ChannelSearch
