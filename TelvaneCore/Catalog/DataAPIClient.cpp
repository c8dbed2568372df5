/*
 * Builds Data API addresses, sends each request through one counted GET, strips the key from any
 * failure that leaves, and turns failures into key verdicts. Every request method builds its
 * address with `url`, which appends the key last, then calls `dataAPIGet`, which records the call
 * in the shared quota and scrubs the key. `enumerateLiveStreams` is the only method that asks the
 * quota for permission first. It runs a search, drops duplicate ids, skips the videos call when
 * the search shows nothing beyond the caller's known live streams, and then keeps owned live or
 * upcoming entries from the batch.
 */
#include "TelvaneCore/Catalog/DataAPIClient.h"

#include <algorithm>
#include <set>

#include "TelvaneCore/Catalog/CatalogErrors.h"
#include "TelvaneCore/Catalog/DataAPIKeyForm.h"
#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane {

namespace DataAPIURL {

// Each byte is tested as unsigned, so UTF-8 bytes above 0x7F are encoded rather than kept. For
// example, "a b&" becomes "a%20b%26", while "id,snippet" stays as it is because the comma is kept.
std::string percentEncodedQueryValue(std::string_view value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~' || c == ',';
        if (keep) {
            out += ch;
        } else {
            out += '%';
            // The high nibble comes first, then the low one: a space (0x20) becomes "%20" and byte
            // 0xE2 becomes "%E2".
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

// The origin is parsed only to check its scheme and host. The text itself is used as given, apart
// from its trailing slashes, and the path is appended without encoding.
std::optional<std::string> make(std::string_view origin, std::string_view path, const QueryItems& items) {
    const auto parsed = ParsedURL::parse(origin);
    if (!parsed || (parsed->scheme != "https" && parsed->scheme != "http") || parsed->host.empty()) return std::nullopt;
    std::string out(origin);
    while (out.ends_with('/')) out.pop_back();
    out += path;
    // The first item gets '?' and later items get '&'. With no items, the address ends at the
    // path.
    char separator = '?';
    for (const auto& [name, value] : items) {
        out += separator;
        out += percentEncodedQueryValue(name);
        out += '=';
        out += percentEncodedQueryValue(value);
        separator = '&';
    }
    return out;
}

}  // namespace DataAPIURL

namespace {

constexpr std::string_view channelsPath = "/youtube/v3/channels";
constexpr std::string_view searchPath = "/youtube/v3/search";
constexpr std::string_view videosPath = "/youtube/v3/videos";
// Cap in code points on the text of a verdict built from a non-network error.
constexpr std::size_t otherErrorLength = 120;

// Matches substrings anywhere, not whole words.
bool containsAny(std::string_view text, std::initializer_list<std::string_view> words) {
    return std::ranges::any_of(words, [text](std::string_view w) { return text.find(w) != std::string_view::npos; });
}

std::string replacingAll(std::string text, std::string_view what, std::string_view with) {
    if (what.empty()) return text;
    // The search resumes past the inserted replacement, so a replacement that contains `what` is
    // not found again and cannot loop forever. The empty-`what` guard above protects the same
    // loop.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

}  // namespace

DataAPIClient::DataAPIClient(std::optional<std::string> apiKey, CatalogTransport transport,
                             std::shared_ptr<DataAPIQuota> quota, Clock clock)
    : transport_(std::move(transport)), quota_(std::move(quota)), clock_(std::move(clock)) {
    // A blank key is stored as none. `verifyKey` then answers invalid without a request, and
    // `enumerateLiveStreams` returns nothing.
    if (apiKey) {
        auto trimmed = text::trimmed(*apiKey);
        if (!trimmed.empty()) apiKey_ = std::move(trimmed);
    }
}

std::optional<std::string> DataAPIClient::url(std::string_view path, DataAPIURL::QueryItems items,
                                              const std::string& key) const {
    // The items arrive by value, so appending the key leaves the caller's list untouched. The key
    // is always the last query item.
    items.emplace_back("key", key);
    return DataAPIURL::make(transport_.origins().dataAPI, path, items);
}

// The server may echo the key in its message, in a form the key masking does
// not know; no error that leaves here carries it.
RequestError DataAPIClient::withoutKey(RequestError error, const std::string& key) {
    // An empty key would match at every position, so the error is returned unchanged.
    if (key.empty()) return error;
    const std::string masked = DataAPIKeyForm::masked(key);
    // When masking leaves the key unchanged because it is not key-shaped, a lone ellipsis takes
    // its place, so the key text still vanishes.
    const std::string_view replacement = masked != key ? std::string_view(masked) : std::string_view("\u2026");
    std::visit(
        [&](auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, URLLoadingError>) {
                e.description = replacingAll(std::move(e.description), key, replacement);
            } else {
                e.text = replacingAll(std::move(e.text), key, replacement);
            }
        },
        error.value);
    return error;
}

bool DataAPIClient::countsFailure(const RequestError& error) {
    if (error.isURLLoading()) return false;
    return !DataAPIQuota::isSearchQuotaError(*error.telvane());
}

RequestResult<std::string> DataAPIClient::dataAPIGet(const std::string& url, DataAPICall call, double timeout,
                                                     std::stop_token stop) const {
    // A success is always counted. A failure is counted only when `countsFailure` says so, and
    // that count is taken before the error is scrubbed.
    auto body = transport_.get(url, timeout, std::move(stop));
    if (body) {
        quota_->record(call, clock_());
        return body;
    }
    if (countsFailure(body.error())) quota_->record(call, clock_());
    RequestError error = std::move(body.error());
    // The stored key is removed first. The key in the address may differ from it, because callers
    // pass their own `apiKey`, so that key is removed next.
    if (apiKey_) error = withoutKey(std::move(error), *apiKey_);
    // The key this address carries, as sent and as decoded.
    const auto parts = URLTextParts::split(url);
    std::string_view query = parts.query.value_or("");
    // Walks the query items split on '&'. Each "key=" value is removed both decoded and as sent,
    // because an error may quote either form; a key "a b" would be sent as "a%20b".
    while (!query.empty()) {
        const auto end = query.find('&');
        const std::string_view item = query.substr(0, end);
        if (item.starts_with("key=")) {
            const std::string_view sent = item.substr(4);
            if (const auto decoded = percentDecoded(sent)) error = withoutKey(std::move(error), *decoded);
            error = withoutKey(std::move(error), std::string(sent));
        }
        // For the last item `find` gives npos, which empties `query` and ends the loop.
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    }
    return std::unexpected(std::move(error));
}

// An unanswered request means offline. A non-network error fails with its description cut to 120
// code points. Quota words are checked before key words, so "http 403 quotaExceeded" counts as
// quota rather than as an invalid key.
APIKeyVerdict DataAPIClient::verdict(const RequestError& error) {
    if (error.isURLLoading()) return APIKeyVerdict::offline();
    const TelvaneError& e = *error.telvane();
    if (e.kind != TelvaneError::Kind::network) {
        return APIKeyVerdict::failed(text::codePointPrefix(describe(e), otherErrorLength));
    }
    const std::string lowered = text::lowercased(e.text);
    if (containsAny(lowered, {"quotaexceeded", "ratelimitexceeded", "429"})) return APIKeyVerdict::quotaExceeded();
    if (containsAny(lowered,
                    {"keyinvalid", "api key not valid", "api_key_invalid", "badrequest", "http 400", "http 403"})) {
        return APIKeyVerdict::invalid();
    }
    // Any other network error is passed on with its full text.
    return APIKeyVerdict::failed(e.text);
}

APIKeyVerdict DataAPIClient::verifyKey(std::stop_token stop) const {
    if (!apiKey_) return APIKeyVerdict::invalid();
    const auto address = url(channelsPath, {{"part", "id"}, {"id", std::string(verifyChannelId)}}, *apiKey_);
    if (!address) return APIKeyVerdict::failed("could not build the request");
    auto body = dataAPIGet(*address, DataAPICall::channels, verifyTimeout, std::move(stop));
    if (body) return APIKeyVerdict::working();
    return verdict(body.error());
}

RequestResult<std::optional<FollowedChannel>> DataAPIClient::resolveViaDataAPI(const FollowedChannel& channel,
                                                                               const std::string& apiKey,
                                                                               std::stop_token stop) const {
    const auto address =
        url(channelsPath, {{"part", "id,snippet"}, {"forHandle", withoutLeadingAt(channel.handle)}}, apiKey);
    // An address that cannot be built yields an empty answer, not an error.
    if (!address) return std::optional<FollowedChannel>{};
    auto body = dataAPIGet(*address, DataAPICall::channels, requestTimeout, std::move(stop));
    // Scrubbed again with the passed key, which may not be the stored one.
    if (!body) return std::unexpected(withoutKey(std::move(body.error()), apiKey));
    const auto item = InnertubeParser::parseChannelListJSON(*body);
    if (!item || item->channelId.empty()) return std::optional<FollowedChannel>{};

    FollowedChannel resolved = channel;
    // The answer's handle is preferred over the channel's own, then trimmed and stripped of '@'.
    // It replaces the stored handle only if it has handle shape, and the id likewise. The title is
    // always taken from the answer.
    std::string handle = text::trimmed(item->handle.value_or(channel.handle));
    if (handle.starts_with('@')) handle.erase(0, 1);
    if (isHandleShape(handle)) resolved.handle = std::move(handle);
    if (isChannelIdShape(item->channelId)) resolved.channelId = item->channelId;
    resolved.title = item->title;
    return std::optional<FollowedChannel>(std::move(resolved));
}

RequestResult<std::vector<LiveSnapshot>> DataAPIClient::searchStreams(const FollowedChannel& channel,
                                                                      std::string_view eventType,
                                                                      const std::string& apiKey, int maxResults,
                                                                      std::stop_token stop) const {
    // Without a channel id no request is made and the list is empty.
    if (!channel.channelId) return std::vector<LiveSnapshot>{};
    const auto address = url(searchPath,
                             {{"part", "snippet"},
                              {"channelId", *channel.channelId},
                              {"eventType", std::string(eventType)},
                              {"type", "video"},
                              {"maxResults", std::to_string(maxResults)}},
                             apiKey);
    if (!address) return std::vector<LiveSnapshot>{};
    auto body = dataAPIGet(*address, DataAPICall::search, requestTimeout, std::move(stop));
    if (!body) return std::unexpected(withoutKey(std::move(body.error()), apiKey));

    std::vector<LiveSnapshot> out;
    for (const auto& entry : InnertubeParser::parseSearchListAllJSON(*body)) {
        // Each entry is stamped by the clock at its own turn.
        const Date now = clock_();
        LiveSnapshot s;
        s.channelHandle = withoutLeadingAt(channel.handle);
        s.channelId = channel.channelId;
        s.channelTitle = channel.title;
        s.videoId = entry.videoId;
        s.title = entry.title;
        s.thumbnailURL = entry.thumb;
        // Start times come from the clock, not from the answer: a live entry starts now, and any
        // other event type is scheduled 3600 past now.
        if (eventType == "live") {
            s.scheduledStart = now;
            s.actualStart = now;
        } else {
            s.scheduledStart = now + 3600;
        }
        out.push_back(std::move(s));
    }
    return out;
}

RequestResult<InnertubeParser::VideoListBatch> DataAPIClient::videoDetails(
    const std::vector<std::string>& ids, const std::map<std::string, std::string>& handles, const std::string& apiKey,
    std::stop_token stop) const {
    // The ids are joined with commas, which the query encoding leaves as they are.
    std::string joined;
    for (const auto& id : ids) {
        if (!joined.empty()) joined += ',';
        joined += id;
    }
    const auto address = url(videosPath, {{"part", "snippet,liveStreamingDetails"}, {"id", joined}}, apiKey);
    if (!address) return InnertubeParser::VideoListBatch{};
    auto body = dataAPIGet(*address, DataAPICall::videos, requestTimeout, std::move(stop));
    if (!body) return std::unexpected(withoutKey(std::move(body.error()), apiKey));
    return InnertubeParser::parseVideoListBatch(*body, ids, handles);
}

std::optional<std::vector<LiveSnapshot>> DataAPIClient::enumerateLiveStreams(const FollowedChannel& channel,
                                                                             const std::vector<LiveSnapshot>& known,
                                                                             std::stop_token stop) const {
    // Returns nothing without a key or when the search quota is exhausted today.
    // `beginEnumeration` ignores the search interval but stamps the attempt, which delays the next
    // `beginSearch`.
    if (!apiKey_) return std::nullopt;
    if (!quota_->beginEnumeration(clock_())) return std::nullopt;

    // Only a quota or rate refusal marks search exhausted. Other failures just yield nothing.
    auto markIfRefused = [this](const RequestError& error) {
        if (const auto* e = error.telvane(); e && DataAPIQuota::isSearchQuotaError(*e)) {
            quota_->markSearchExhausted(clock_());
        }
    };

    auto found = searchStreams(channel, "live", *apiKey_, 50, stop);
    if (!found) {
        markIfRefused(found.error());
        return std::nullopt;
    }
    std::vector<std::string> ids;
    std::set<std::string> seen;
    // Duplicates are dropped and the first-seen order is kept.
    for (const auto& s : *found) {
        if (s.videoId && seen.insert(*s.videoId).second) ids.push_back(*s.videoId);
    }

    const Date now = clock_();
    const auto knownLive = static_cast<std::size_t>(
        std::ranges::count_if(known, [now](const LiveSnapshot& s) { return classify(s, now) == StreamPhase::live; }));
    // A search that finds no more ids than the caller already knows live tells nothing new, so the
    // videos call is skipped. For example, 2 known live and 2 ids found gives nothing.
    if (knownLive >= ids.size()) return std::nullopt;

    const std::string handle = withoutLeadingAt(channel.handle);
    std::map<std::string, std::string> handles;
    // Every id is tied to this channel's handle for the batch parser.
    for (const auto& id : ids) handles[id] = handle;
    auto batch = videoDetails(ids, handles, *apiKey_, std::move(stop));
    if (!batch) {
        markIfRefused(batch.error());
        return std::nullopt;
    }
    if (!batch->parsed) return std::nullopt;

    const bool ownerKnown = channel.channelId && isChannelIdShape(*channel.channelId);
    // A fresh reading, since both requests took time.
    const Date later = clock_();
    std::vector<LiveSnapshot> kept;
    for (const auto& id : ids) {
        const auto it = batch->snapshots.find(id);
        if (it == batch->snapshots.end()) continue;
        const LiveSnapshot& s = it->second;
        // When both the channel's id and the entry's channel are known, only entries of this
        // channel are kept.
        const bool owned = (ownerKnown && s.channelId) ? *s.channelId == *channel.channelId : !s.videoId.has_value();
        if (!owned) continue;
        const auto phase = classify(s, later);
        if (phase == StreamPhase::upcoming || phase == StreamPhase::live) kept.push_back(s);
    }
    // The same test as before, now on the filtered list: 3 ids found, 2 known live and 2 kept
    // gives nothing.
    if (knownLive >= kept.size()) return std::nullopt;
    return kept;
}

}  // namespace telvane
