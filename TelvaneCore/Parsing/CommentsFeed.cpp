/*
 * Builds the first comments token and the POST for any token, and reads the answers into pages of
 * comments. The reader gathers items from any reload or append actions and from an item-section
 * continuation. It keeps the first count header and the first continuation, and turns each comment
 * thread into a comment. A thread is read from its view model, using the framework entities
 * indexed by key, or else from its older comment renderer. URL and count fields are checked, and
 * any that fail are left absent.
 */
#include "TelvaneCore/Parsing/CommentsFeed.h"

#include <map>

#include "TelvaneCore/Parsing/InnertubeParser.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

using namespace sitejson;

namespace {

// Standard Base64 with '=' padding. "Ma" gives "TWE=" and "M" gives "TQ==".
std::string base64(std::string_view bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Reserves the exact length: every started group of three bytes becomes four characters, so 4
    // bytes become 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    const auto at = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
    std::size_t i = 0;
    // Only whole three-byte groups are handled here; one or two leftover bytes go to the padded
    // tail below.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned n = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += kAlphabet[n >> 6 & 63];
        out += kAlphabet[n & 63];
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        unsigned n = at(i) << 16;
        if (rest == 2) n |= at(i + 1) << 8;
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += rest == 2 ? kAlphabet[n >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Whether a text can stand as a URL as it is: printable ASCII without the
// characters a URL may not hold unescaped, and well-formed percent escapes.
std::optional<std::string> urlText(const std::optional<std::string_view>& s) {
    if (!s || s->empty()) return std::nullopt;
    for (std::size_t i = 0; i < s->size(); ++i) {
        const unsigned char c = static_cast<unsigned char>((*s)[i]);
        // Spaces, control characters and any byte outside ASCII make the text unusable.
        if (c <= 0x20 || c >= 0x7F) return std::nullopt;
        if (std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) != std::string_view::npos) return std::nullopt;
        // A '%' needs two hex digits after it: "%20" passes, while "a%2" and "%zz" give nothing.
        if (c == '%' && (i + 2 >= s->size() || !isHex((*s)[i + 1]) || !isHex((*s)[i + 2]))) return std::nullopt;
    }
    return std::string(*s);
}

std::optional<std::string> trimmedLabel(const Value& value) {
    const auto s = asString(value);
    if (!s) return std::nullopt;
    std::string t = text::trimmed(*s);
    if (t.empty()) return std::nullopt;
    return t;
}

// An integer counts only when it is 1 or more. A string may hold commas and spaces between digits,
// so "1,024" and "1 024" both give 1024. "0", any other character, or a value past int64 gives
// nothing.
std::optional<std::int64_t> positiveCount(const Value& value) {
    if (const auto n = asInteger(value)) {
        if (*n >= 1) return n;
        return std::nullopt;
    }
    const auto s = asString(value);
    if (!s) return std::nullopt;
    std::string digits;
    for (const char c : text::trimmed(*s)) {
        if (c == ',' || c == ' ') continue;
        if (c < '0' || c > '9') return std::nullopt;
        digits += c;
    }
    if (digits.empty()) return std::nullopt;
    std::int64_t result = 0;
    for (const char c : digits) {
        if (__builtin_mul_overflow(result, 10, &result) || __builtin_add_overflow(result, c - '0', &result)) {
            return std::nullopt;
        }
    }
    if (result < 1) return std::nullopt;
    return result;
}

// Picks the widest entry; a missing width counts as 0, and a tie keeps the earlier entry. If the
// widest entry's URL fails `urlText`, no other entry is tried.
std::optional<std::string> widestThumbnailURL(const Value& value) {
    const auto thumbnails = objectArrayAt(asObject(value), "thumbnails");
    if (!thumbnails || thumbnails->size() == 0) return std::nullopt;
    std::optional<Object> best;
    std::int64_t bestWidth = 0;
    for (const Element e : *thumbnails) {
        const Object thumb = objectOf(e);
        const std::int64_t width = asInteger(member(thumb, "width")).value_or(0);
        if (!best || width > bestWidth) {
            best = thumb;
            bestWidth = width;
        }
    }
    return urlText(stringAt(best, "url"));
}

std::optional<std::string> nonEmpty(const std::optional<std::string_view>& s) {
    if (!s || s->empty()) return std::nullopt;
    return std::string(*s);
}

// The token may sit on the item's own continuation endpoint or on its button's command; an empty
// token counts as none.
std::optional<std::string> continuationToken(const Object& item) {
    if (auto token = nonEmpty(stringAt(objectPath(item, {"continuationEndpoint", "continuationCommand"}), "token"))) {
        return token;
    }
    return nonEmpty(
        stringAt(objectPath(item, {"button", "buttonRenderer", "command", "continuationCommand"}), "token"));
}

using Entities = std::map<std::string, Object, std::less<>>;

// Each payload is filed under both the mutation's entity key and the payload's own key, so a
// comment can find it by either one. When two mutations share a key, the later one replaces the
// earlier.
Entities commentEntities(const Object& root) {
    Entities entities;
    const auto mutations = objectArrayAt(objectPath(root, {"frameworkUpdates", "entityBatchUpdate"}), "mutations");
    if (!mutations) return entities;
    for (const Element e : *mutations) {
        const OptObject mutation = asObject(e);
        const auto payload = objectPath(mutation, {"payload", "commentEntityPayload"});
        if (!payload) continue;
        if (const auto key = stringAt(mutation, "entityKey")) entities.insert_or_assign(std::string(*key), *payload);
        if (const auto key = stringAt(payload, "key")) entities.insert_or_assign(std::string(*key), *payload);
    }
    return entities;
}

// Without a matching entity the comment is dropped, even when the thread also has an older
// renderer.
std::optional<VideoComment> viewModelComment(const Object& thread, const Object& viewModel, const Entities& entities) {
    const auto key = stringAt(viewModel, "commentKey");
    if (!key) return std::nullopt;
    const auto found = entities.find(*key);
    if (found == entities.end()) return std::nullopt;
    const Object& payload = found->second;
    const auto properties = objectAt(payload, "properties");
    const auto author = objectAt(payload, "author");
    const auto toolbar = objectAt(payload, "toolbar");

    VideoComment c;
    // The display name is preferred; without one, the author button's accessibility text stands in
    // for it.
    if (auto name = stringAt(author, "displayName")) {
        c.author = std::string(*name);
    } else {
        c.author = std::string(stringAt(properties, "authorButtonA11y").value_or(""));
    }
    c.text = std::string(stringAt(objectAt(properties, "content"), "content").value_or(""));
    // A comment with neither an author nor a text is dropped; either one alone is enough to keep
    // it.
    if (c.author.empty() && c.text.empty()) return std::nullopt;
    // Pinned when either the view model shows pinned text or the thread has the pinned rendering
    // priority.
    c.isPinned = stringAt(viewModel, "pinnedText").has_value() ||
                 stringAt(thread, "renderingPriority") == "RENDERING_PRIORITY_PINNED_COMMENT";
    c.authorAvatarURL = urlText(stringAt(author, "avatarThumbnailUrl"));
    c.likeCountLabel = trimmedLabel(member(toolbar, "likeCountNotliked"));
    c.publishedLabel = trimmedLabel(member(properties, "publishedTime"));
    c.replyCount = positiveCount(member(toolbar, "replyCount"));
    c.isByOwner = boolAt(author, "isCreator").value_or(false);
    return c;
}

std::optional<VideoComment> rendererComment(const Object& thread) {
    const auto renderer = objectPath(thread, {"comment", "commentRenderer"});
    if (!renderer) return std::nullopt;
    VideoComment c;
    c.author = runsFirstText(member(renderer, "authorText")).value_or("");
    c.text = runsFirstText(member(renderer, "contentText")).value_or("");
    if (c.author.empty() && c.text.empty()) return std::nullopt;
    c.likeCountLabel = trimmedLabel(member(objectAt(renderer, "voteCount"), "simpleText"));
    c.authorAvatarURL = widestThumbnailURL(member(renderer, "authorThumbnail"));
    c.publishedLabel = runsFirstText(member(renderer, "publishedTimeText"));
    c.replyCount = positiveCount(member(renderer, "replyCount"));
    c.isPinned = hasMember(renderer, "pinnedCommentBadge");
    c.isByOwner = boolAt(renderer, "authorIsChannelOwner").value_or(false);
    return c;
}

// The view model takes priority; the comment renderer is read only when the thread has no view
// model.
std::optional<VideoComment> threadComment(const Object& thread, const Entities& entities) {
    if (const auto viewModel = objectPath(thread, {"commentViewModel", "commentViewModel"})) {
        return viewModelComment(thread, *viewModel, entities);
    }
    return rendererComment(thread);
}

}  // namespace

// Assembles fixed bytes around two copies of the id, with length bytes computed from the id's
// length, ends them with a fixed label, and Base64-encodes the result.
std::optional<std::string> CommentsFeed::initialContinuation(std::string_view videoId) {
    if (!hasVideoIdShape(videoId)) return std::nullopt;
    const char L = static_cast<char>(videoId.size());
    std::string bytes;
    bytes += {0x12, static_cast<char>(L + 2), 0x12, L};
    bytes += videoId;
    bytes += {0x18, 0x06, 0x32, static_cast<char>(L + 26), 0x22, static_cast<char>(L + 6), 0x22, L};
    bytes += videoId;
    bytes += {0x30, 0x00, 0x78, 0x02, 0x42, 0x10};
    bytes += "comments-section";
    return base64(bytes);
}

std::optional<InnertubeRequest> CommentsFeed::request(std::string_view continuation) {
    if (continuation.empty()) return std::nullopt;
    return InnertubeRequest{"POST", innertube::nextURL(),
                            Json{{"context", innertube::webUSContext()}, {"continuation", std::string(continuation)}}};
}

std::optional<CommentsPage> CommentsFeed::parse(std::string_view data) {
    if (data.empty()) return std::nullopt;
    const auto doc = Document::open(data);
    const auto root = objectRoot(doc);
    if (!root) return std::nullopt;

    // An answer counts as readable when it has a response context or any reload or append action.
    // A readable answer with no items gives an empty page, not nothing.
    bool readable = hasMember(root, "responseContext");
    std::vector<Object> items;
    auto append = [&items](const std::optional<Array>& list) {
        if (!list) return;
        for (const Element e : *list) items.push_back(objectOf(e));
    };
    if (const auto endpoints = objectArrayAt(root, "onResponseReceivedEndpoints")) {
        for (const Element e : *endpoints) {
            const OptObject endpoint = asObject(e);
            for (const std::string_view key : {"reloadContinuationItemsCommand", "appendContinuationItemsAction"}) {
                if (const auto action = objectAt(endpoint, key)) {
                    append(objectArrayAt(action, "continuationItems"));
                    readable = true;
                }
            }
        }
    }
    // The section's header goes in ahead of its contents, so its count is seen first.
    if (const auto section = objectPath(root, {"continuationContents", "itemSectionContinuation"})) {
        if (const auto header = objectAt(section, "header")) items.push_back(*header);
        append(objectArrayAt(section, "contents"));
    } else if (!readable) {
        return std::nullopt;
    }

    const Entities entities = commentEntities(*root);
    CommentsPage page;
    // Items are read in order: the first count label and the first continuation are kept, and
    // comments keep the answer's order.
    for (const Object& item : items) {
        if (const auto header = objectAt(item, "commentsHeaderRenderer")) {
            if (!page.countLabel) page.countLabel = runsFirstText(member(header, "countText"));
        } else if (const auto more = objectAt(item, "continuationItemRenderer")) {
            if (!page.continuation) page.continuation = continuationToken(*more);
        } else if (const auto thread = objectAt(item, "commentThreadRenderer")) {
            if (auto comment = threadComment(*thread, entities)) page.comments.push_back(std::move(*comment));
        }
    }
    return page;
}

}  // namespace telvane
