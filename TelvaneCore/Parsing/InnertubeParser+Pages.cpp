#include <map>

#include "TelvaneCore/Parsing/InnertubeParser.h"
#include "TelvaneCore/Site/SiteOrigin.h"
#include "TelvaneCore/Support/PageText.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

using namespace sitejson;

namespace {

constexpr std::string_view kPlayerMarker = "var ytInitialPlayerResponse = ";
constexpr std::string_view kPlayerFallback = "ytInitialPlayerResponse = ";
constexpr std::string_view kDataMarker = "var ytInitialData = ";
constexpr std::string_view kDataFallback = "ytInitialData = ";
constexpr std::string_view kExternalIdMarker = "\"externalId\":\"UC";
constexpr std::int64_t kExternalIdLimit = 48;

std::optional<std::string> embedded(std::string_view page, std::string_view marker, std::string_view fallback) {
    return PageText::jsonObject(marker, fallback, page);
}

// Where the player's and the data's shorter markers first occur. Both start
// alike, so one search over the page finds each.
constexpr std::string_view kInitialPrefix = "ytInitial";
static_assert(kPlayerFallback.starts_with(kInitialPrefix) && kDataFallback.starts_with(kInitialPrefix));

struct InitialMarkers {
    std::size_t player = std::string_view::npos;
    std::size_t data = std::string_view::npos;
};

InitialMarkers initialMarkers(std::string_view page) {
    InitialMarkers found;
    constexpr auto none = std::string_view::npos;
    for (std::size_t at = PageText::find(page, kInitialPrefix);
         at != none && (found.player == none || found.data == none);
         at = PageText::find(page, kInitialPrefix, at + 1)) {
        const std::string_view rest = page.substr(at);
        if (found.player == none && rest.starts_with(kPlayerFallback)) found.player = at;
        if (found.data == none && rest.starts_with(kDataFallback)) found.data = at;
    }
    return found;
}

// The live and upcoming streams of an initial-data document, each video
// once, in the order first met; nothing when the document lists grid items
// of which none could be read, or is a channel page whose selected tab the
// tab readers could not read either. A channel's own page (a browse layout)
// lists its items without bylines. `unread`, when given, gets the number of
// streams past the bound.
std::optional<std::vector<LiveSnapshot>> initialDataSnapshots(const std::optional<Document>& doc,
                                                              std::string_view handle,
                                                              std::optional<std::string_view> ownerChannelId, Date now,
                                                              std::size_t* unread = nullptr) {
    if (!doc || !doc->rootObject()) return std::vector<LiveSnapshot>{};
    using Parser = InnertubeParser;
    if (Parser::selectedTabIsForeign(*doc)) return std::nullopt;
    const Parser::GridOwner owner{ownerChannelId,
                                  hasMember(objectAt(doc->rootObject(), "contents"), "twoColumnBrowseResultsRenderer")};
    Parser::PageStreams found;
    Parser::GridTally tally;
    const auto take = [&](const std::optional<Parser::GridItem>& item) {
        tally.count(item);
        if (!item || !owner.keeps(item->bylineChannelId)) return;
        if (auto s = Parser::gridItemStream(*item, handle, owner.channelOf(item->bylineChannelId), now)) {
            found.record(std::move(*s));
        }
    };
    Parser::forEachObject(doc->root(), [&](const Object& object, std::string_view key) {
        if (key == "videoRenderer" || key == "gridVideoRenderer") {
            take(Parser::readRendererItem(object, now));
        } else if (key == "lockupViewModel") {
            bool video = false;
            auto item = Parser::readLockupItem(object, now, &video);
            if (video) take(item);
        } else if (key == "richGridRenderer" || key == "gridRenderer") {
            // Its items are read under their own keys; elements of another
            // kind are a layout the readers do not know.
            visitObjects(objectArrayAt(object, key == "gridRenderer" ? "items" : "contents"),
                         [&](const Object& element) {
                             if (Parser::isForeignGridElement(element)) take(std::nullopt);
                             return false;
                         });
        } else if (key == "richItemRenderer") {
            // Its content is read under its own key; content of another kind
            // is a layout the readers do not know.
            if (!Parser::holdsGridItem(objectAt(object, "content"))) take(std::nullopt);
        } else {
            Parser::recordVideoRenderer(object, handle, owner, now, found);
        }
    });
    if (tally.unreadable()) return std::nullopt;
    if (unread) *unread = found.unread;
    return found.take();
}

// One piece of an owner-id pattern: literal bytes, or "." (one character
// other than a line break, as a regular expression's dot would match).
struct PatternPiece {
    std::string_view literal;
    bool anyCharacter = false;
};

bool isLineBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Matches `pieces` at `pos`; on success answers the position after them.
std::optional<std::size_t> matchPieces(std::string_view page, std::size_t pos,
                                       const std::vector<PatternPiece>& pieces) {
    for (const auto& piece : pieces) {
        if (piece.anyCharacter) {
            if (pos >= page.size()) return std::nullopt;
            const char32_t c = text::nextCodePoint(page, pos);
            if (isLineBreak(c)) return std::nullopt;
        } else {
            if (page.compare(pos, piece.literal.size(), piece.literal) != 0) return std::nullopt;
            pos += piece.literal.size();
        }
    }
    return pos;
}

// First match in the page of `pieces` + `UC[^"]+"`, the capture being the id.
// A hand-written scanner in place of a regular expression over the page.
std::optional<std::string> scanOwnerPattern(std::string_view page, const std::vector<PatternPiece>& pieces) {
    const std::string_view anchor = pieces.front().literal;
    std::size_t from = 0;
    while (from < page.size()) {
        const std::size_t at = PageText::find(page, anchor, from);
        if (at == std::string_view::npos) return std::nullopt;
        from = at + 1;
        const auto after = matchPieces(page, at, pieces);
        if (!after || page.compare(*after, 2, "UC") != 0) continue;
        const std::size_t idStart = *after;
        const std::size_t quote = page.find('"', idStart + 2);
        if (quote == std::string_view::npos) return std::nullopt;  // no closing quote anywhere further on
        if (quote == idStart + 2) continue;                        // "UC" alone: [^"]+ needs one
        return std::string(page.substr(idStart, quote - idStart));
    }
    return std::nullopt;
}

const std::vector<std::vector<PatternPiece>>& ownerPatterns() {
    static const std::vector<std::vector<PatternPiece>> patterns = [] {
        std::vector<std::vector<PatternPiece>> list;
        list.push_back({{"\"externalId\":\""}});
        list.push_back({{"itemprop=\"channelId\" content=\""}});
        // "channelUrl":"https://www.youtube.com/channel/ — the host's dots
        // stand for any character, as they did in the pattern text.
        std::vector<PatternPiece> channelUrl{{"\"channelUrl\":\""}};
        std::string_view origin = site::webOrigin;
        while (!origin.empty()) {
            const auto dot = origin.find('.');
            channelUrl.push_back({origin.substr(0, dot)});
            if (dot == std::string_view::npos) break;
            channelUrl.push_back({{}, true});
            origin.remove_prefix(dot + 1);
        }
        channelUrl.push_back({"/channel/"});
        list.push_back(std::move(channelUrl));
        return list;
    }();
    return patterns;
}

}  // namespace

std::optional<std::string> InnertubeParser::externalChannelId(std::string_view page) {
    const auto after = textAfter(kExternalIdMarker, page, kExternalIdLimit);
    if (!after) return std::nullopt;
    const auto quote = after->find('"');
    if (quote == std::string::npos) return std::nullopt;
    std::string id = "UC" + after->substr(0, quote);
    if (id.size() <= 2) return std::nullopt;
    return id;
}

std::optional<std::string> InnertubeParser::pageOwnerChannelId(std::string_view page) {
    if (auto id = externalChannelId(page)) return id;
    for (const auto& pattern : ownerPatterns()) {
        if (auto id = scanOwnerPattern(page, pattern)) return id;
    }
    return std::nullopt;
}

std::vector<LiveSnapshot> InnertubeParser::parseAllInitialData(std::string_view json, std::string_view handle,
                                                               std::optional<std::string_view> ownerChannelId,
                                                               Date now) {
    return initialDataSnapshots(Document::open(json), handle, ownerChannelId, now)
        .value_or(std::vector<LiveSnapshot>{});
}

std::vector<LiveSnapshot> InnertubeParser::parseAllLivePage(std::string_view page, std::string_view handle,
                                                            std::optional<std::string_view> ownerChannelId, Date now) {
    return readLivePage(page, handle, ownerChannelId, now).value_or(std::vector<LiveSnapshot>{});
}

std::optional<std::vector<LiveSnapshot>> InnertubeParser::readLivePage(std::string_view page, std::string_view handle,
                                                                       std::optional<std::string_view> ownerChannelId,
                                                                       Date now, std::size_t* unread) {
    if (unread) *unread = 0;
    std::optional<std::string> owner;
    if (ownerChannelId) {
        owner = std::string(*ownerChannelId);
    } else {
        owner = pageOwnerChannelId(page);
    }
    const std::optional<std::string_view> ownerView = owner ? std::optional<std::string_view>(*owner) : std::nullopt;

    const InitialMarkers markers = initialMarkers(page);
    if (const auto playerText = PageText::jsonObject(kPlayerMarker, kPlayerFallback, page, markers.player)) {
        const auto doc = Document::open(*playerText);
        const auto root = objectRoot(doc);
        std::optional<std::string> status;
        if (root) {
            status = playabilityStatus(*root);
            if (status == "ERROR") return std::vector<LiveSnapshot>{};
            if (auto snapshot = parsePlayerResponse(*root, handle, now)) {
                if (owner && !belongs(*snapshot, ownerView)) return std::vector<LiveSnapshot>{};
                return std::vector<LiveSnapshot>{std::move(*snapshot)};
            }
        }
        if (status) {
            if (*status != "LOGIN_REQUIRED") return std::vector<LiveSnapshot>{};
        } else if (playerText->find("\"videoDetails\"") != std::string::npos) {
            return std::vector<LiveSnapshot>{};
        }
    }

    const auto dataText = PageText::jsonObject(kDataMarker, kDataFallback, page, markers.data);
    if (!dataText) return std::vector<LiveSnapshot>{};
    // The cut-out text keeps the reader's padding, so it is read in place.
    return initialDataSnapshots(Document::open(*dataText), handle, ownerView, now, unread);
}

std::optional<LiveSnapshot> InnertubeParser::parseLivePage(std::string_view page, std::string_view handle,
                                                           std::optional<std::string_view> ownerChannelId, Date now) {
    auto all = parseAllLivePage(page, handle, ownerChannelId, now);
    if (all.empty()) return std::nullopt;
    return std::move(all.front());
}

bool InnertubeParser::watchPageIsUnavailable(std::string_view page) {
    if (const auto playerText = embedded(page, kPlayerMarker, kPlayerFallback)) {
        const auto doc = Document::open(*playerText);
        const auto root = objectRoot(doc);
        if (root && playabilityStatus(*root) == "ERROR") return true;
    }
    if (page.find("\"status\":\"ERROR\"") == std::string_view::npos) return false;
    for (const std::string_view word : {"Video unavailable", "has been removed", "This video isn't available"}) {
        if (page.find(word) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace telvane
