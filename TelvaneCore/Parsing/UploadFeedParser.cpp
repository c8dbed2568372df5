/*
 * Reads a channel's Atom uploads feed into a Feed, and builds that feed's address from a channel
 * id. parseFeed creates an expat parser and routes start, text and end events through three free
 * callbacks to an UploadFeedDelegate on its stack. It feeds the input in slices of at most 1 MiB.
 * The delegate keeps the current element's text, a set of per-entry fields that every entry start
 * resets, and the channel title taken from the feed-level author. An entry counts only once its
 * closing tag arrives with a video id of the right shape and a published date, so a parse error
 * keeps every entry already closed.
 */
#include "TelvaneCore/Parsing/UploadFeedParser.h"

#include <cstring>
#include <limits>

#include <expat.h>

#include "TelvaneCore/Parsing/InnertubeParser.h"
#include "TelvaneCore/Site/SiteOrigin.h"
#include "TelvaneCore/Support/ISO8601.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace {

// Collects entries as the parser reports element starts, text and ends.
struct UploadFeedDelegate {
    // Filled only by end(), in the order the entry closing tags arrive.
    std::vector<UploadFeedParser::Entry> entries;
    // Set once, from the first non-empty name inside an author element that is not inside an
    // entry; later names never replace it.
    std::optional<std::string> channelTitle;
    // Only start() sets this, and only outside entries, because inside an entry start() returns
    // before reaching the author check.
    bool inFeedAuthor = false;
    bool inEntry = false;
    // Holds only the text since the last start or end tag, because both clear it; for "<title> a
    // </title>" it holds " a ", which end() trims to "a".
    std::string text;
    // The entry's id, date, title and thumbnail keep their first value; every entry start resets
    // them together with isShort.
    std::optional<std::string> videoId;
    std::optional<Date> published;
    std::optional<std::string> title;
    bool isShort = false;
    std::optional<std::string> thumbnailURL;

    // Expat passes attributes as a null-terminated array of name, value pairs; for
    // {"rel","alternate","href",h,nullptr} and name "href" this returns h, and it returns null
    // when no name matches.
    static const char* attribute(const XML_Char** attrs, std::string_view name) {
        for (std::size_t i = 0; attrs[i] != nullptr && attrs[i + 1] != nullptr; i += 2) {
            if (name == attrs[i]) return attrs[i + 1];
        }
        return nullptr;
    }

    void start(std::string_view name, const XML_Char** attrs) {
        text.clear();
        // Resetting here keeps fields of the previous entry from leaking into an entry that lacks
        // them.
        if (name == "entry") {
            inEntry = true;
            videoId.reset();
            published.reset();
            title.reset();
            thumbnailURL.reset();
            isShort = false;
            return;
        }
        if (inEntry) {
            if (name == "link") {
                const char* rel = attribute(attrs, "rel");
                const char* href = attribute(attrs, "href");
                // Only a link with rel="alternate" and an href decides isShort, and a later such
                // link overrides an earlier one; an href containing "/shorts/" gives true.
                if (rel != nullptr && std::string_view(rel) == "alternate" && href != nullptr) {
                    isShort = std::string_view(href).find("/shorts/") != std::string_view::npos;
                }
            } else if (name == "media:thumbnail" && !thumbnailURL) {
                if (const char* url = attribute(attrs, "url")) thumbnailURL = std::string(url);
            }
            return;
        }
        if (name == "author") inFeedAuthor = true;
    }

    void characters(std::string_view s) {
        // Expat may split one text run into several calls, which is why the text is appended; text
        // outside entries and the feed author is dropped.
        if (inEntry || inFeedAuthor) text.append(s);
    }

    void end(std::string_view name) {
        // Trimmed before the text is cleared at the bottom, so every branch sees the same value.
        const std::string value = text::trimmed(text);
        if (inFeedAuthor && !inEntry) {
            if (name == "name" && !channelTitle && !value.empty()) channelTitle = value;
            if (name == "author") inFeedAuthor = false;
        } else if (inEntry) {
            if (name == "entry") {
                inEntry = false;
                // An entry missing a well-shaped id or a date is dropped; a missing title becomes
                // "".
                if (videoId && hasVideoIdShape(*videoId) && published) {
                    entries.push_back({*videoId, *published, title.value_or(""), isShort, thumbnailURL});
                }
            } else if (name == "yt:videoId") {
                // Only the first non-empty id counts; an empty element leaves the slot open for a
                // later one.
                if (!videoId && !value.empty()) videoId = value;
            } else if (name == "published") {
                // Later published elements are ignored once a date has been parsed.
                if (!published) published = ISO8601::parse(value);
            } else if (name == "title") {
                // Only "title" inside an entry counts, so the feed's own title outside entries is
                // never taken.
                if (!title && !value.empty()) title = value;
            }
        }
        // Clearing after every end means text that follows a child's end tag starts from empty.
        text.clear();
    }
};

// Each callback casts the user data back to the delegate that parseFeed registered.
void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** attrs) {
    static_cast<UploadFeedDelegate*>(user)->start(name, attrs);
}

void XMLCALL onEnd(void* user, const XML_Char* name) { static_cast<UploadFeedDelegate*>(user)->end(name); }

void XMLCALL onCharacters(void* user, const XML_Char* s, int len) {
    // Expat gives a byte count and no terminator, so the view is built with an explicit length.
    static_cast<UploadFeedDelegate*>(user)->characters(std::string_view(s, static_cast<std::size_t>(len)));
}

}  // namespace

// The id is put into the query unchanged, so the shape check is the only thing that limits what it
// contains.
std::optional<std::string> UploadFeedParser::feedURL(std::string_view channelId) {
    if (!isChannelIdShape(channelId)) return std::nullopt;
    return "https://" + std::string(site::webHost) + "/feeds/videos.xml?channel_id=" + std::string(channelId);
}

UploadFeedParser::Feed UploadFeedParser::parseFeed(std::string_view data) {
    // Empty input gives an empty Feed without creating a parser.
    if (data.empty()) return {};
    UploadFeedDelegate delegate;
    // No namespace processing: names arrive as written, "yt:videoId".
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (parser == nullptr) return {};
    // The delegate stays alive on the stack until after the last XML_Parse call.
    XML_SetUserData(parser, &delegate);
    XML_SetElementHandler(parser, onStart, onEnd);
    // Text and CDATA sections both arrive here, already checked as UTF-8.
    XML_SetCharacterDataHandler(parser, onCharacters);

    // Fed in slices so that documents beyond int's range still read.
    constexpr std::size_t kSlice = 1 << 20;
    // Example: 2.5 MiB of input is fed as slices of 1 MiB, 1 MiB and 0.5 MiB, and only the third
    // slice is marked final.
    std::size_t offset = 0;
    bool failed = false;
    while (!failed && offset < data.size()) {
        const std::size_t n = std::min(kSlice, data.size() - offset);
        // The final flag lets expat report a document that is left unclosed at the end.
        const bool last = offset + n == data.size();
        // The loop stops at the first failing slice, but the entries the delegate already closed
        // are still returned.
        failed = XML_Parse(parser, data.data() + offset, static_cast<int>(n), last ? 1 : 0) != XML_STATUS_OK;
        offset += n;
    }
    XML_ParserFree(parser);
    return Feed{std::move(delegate.channelTitle), std::move(delegate.entries)};
}

// Same as parseFeed, minus the channel title.
std::vector<UploadFeedParser::Entry> UploadFeedParser::parse(std::string_view data) { return parseFeed(data).entries; }

}  // namespace telvane
