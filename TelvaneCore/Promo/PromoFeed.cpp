/*
 * Turns the promotional feed's JSON into a small, validated list of items and supports both
 * showing and fetching it. `decode` checks the version and hands the item array to `items`, which
 * drops duplicates by id and caps the count. `item` trims and caps each text field, requires an
 * id, a name and an https click link on an allowed host, rejects entries for the application's own
 * product, and normalises art and colour. Display helpers derive colours, ink contrast and
 * initials. Scheduling helpers decide when a refetch is due using doubling backoff, and
 * `cappedBody` reads a response in chunks under a byte cap.
 */
#include "TelvaneCore/Promo/PromoFeed.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "TelvaneCore/Polling/NameWords.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane::PromoFeed {

namespace {

// The application's own product slug in the shop's links, and its short
// form, which the full slug begins with.
constexpr std::array<std::string_view, 2> ownSlugs{"telvane-tray", "telvane"};

constexpr std::uint32_t fnvOffsetBasis = 0x811C9DC5u;

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// "/l/<slug>" where the slug is the whole path segment: a product whose own
// slug merely starts with ours is someone else's.
bool linksToOwnProduct(std::string_view lowered) {
    for (const auto slug : ownSlugs) {
        const std::string needle = "/l/" + std::string(slug);
        // Every occurrence is checked, so an earlier non-matching occurrence does not hide a later
        // exact one.
        for (auto at = lowered.find(needle); at != std::string_view::npos; at = lowered.find(needle, at + 1)) {
            const std::size_t end = at + needle.size();
            // A match counts only when followed by the end of the text, '/', '?' or '#'. For
            // example, '/l/telvane?ref=x' matches, while '/l/telvanex' does not.
            if (end == lowered.size() || lowered[end] == '/' || lowered[end] == '?' || lowered[end] == '#') return true;
        }
    }
    return false;
}

}  // namespace

const std::set<std::string, std::less<>>& clickHosts() {
    // A function-local static, so the set is built once on first use and shared by reference.
    static const std::set<std::string, std::less<>> hosts{"telvane.app", "shop.telvane.app", "telvane.tillpoint.com"};
    return hosts;
}

const std::set<std::string, std::less<>>& artHosts() {
    static const std::set<std::string, std::less<>> hosts{"files.tillpoint.com", "telvane.app"};
    return hosts;
}

// These entries never pass through `item`, so their fields and colours stay exactly as written
// here.
const std::vector<PromoItem>& fallback() {
    static const std::vector<PromoItem> items{
        PromoItem{"lamplight", "Lamplight", "FOCUS", "A quiet timer that dims your screen between sprints.", "$9",
                  "https://telvane.tillpoint.com/l/lamplight", std::nullopt, "#7A3B1E"},
        PromoItem{"ledgerline", "Ledgerline", "FINANCE", "Plain-text budgets that add themselves up.", "$14",
                  "https://telvane.tillpoint.com/l/ledgerline", std::nullopt, "#1F5F4A"},
        PromoItem{"waypost", "Waypost", "FREE", "Bookmarks that remember where you stopped reading.", "",
                  "https://telvane.app/waypost", std::nullopt, "#2B4A7A"},
    };
    return items;
}

std::optional<std::vector<PromoItem>> decode(std::string_view bytes) {
    const auto json = parseJSON(bytes);
    if (!json || !json->is_object()) return std::nullopt;
    const auto version = json->find("version");
    // The version must equal PromoFeed::version exactly; a different number, or a non-number,
    // rejects the whole feed.
    if (version == json->end() || !version->is_number() || version->get<double>() != PromoFeed::version) {
        return std::nullopt;
    }
    const auto elements = json->find("items");
    if (elements == json->end() || !elements->is_array()) return std::nullopt;
    // Bad entries are skipped one by one in items, so a valid envelope can still yield an empty
    // list.
    return items(*elements);
}

// Rebuilds JSON from the cached items and runs it through the same rules as a fresh feed, so a
// cached list meets the current caps and host sets.
std::vector<PromoItem> revalidated(const std::vector<PromoItem>& cached) {
    Json elements = Json::array();
    for (const auto& i : cached) {
        Json object = {{"id", i.id},       {"name", i.name}, {"kicker", i.kicker}, {"line", i.line},
                       {"price", i.price}, {"url", i.url},   {"color", i.color}};
        // image is written only when present, so item's raw lookup sees it as absent rather than
        // as a non-string.
        if (i.image) object["image"] = *i.image;
        elements.push_back(std::move(object));
    }
    return items(elements);
}

std::vector<PromoItem> items(const Json& elements) {
    std::vector<PromoItem> out;
    std::unordered_set<std::string> taken;
    for (const auto& element : elements) {
        if (!element.is_object()) continue;
        auto accepted = item(element);
        if (!accepted) continue;
        // For a duplicate id the first accepted entry wins; a rejected entry does not claim its
        // id.
        if (!taken.insert(accepted->id).second) continue;
        out.push_back(std::move(*accepted));
        // The cap counts accepted items only, and elements after it is reached are never read.
        if (out.size() >= maxItems) break;
    }
    return out;
}

std::optional<PromoItem> item(const Json& object) {
    PromoItem result;
    result.id = shownText(object, "id", idCap);
    result.name = shownText(object, "name", nameCap);
    // A missing, non-string or empty id or name rejects the item.
    if (result.id.empty() || result.name.empty()) return std::nullopt;
    // The click URL is trimmed but not cut to a cap, unlike the shown text fields.
    auto link = clickURL(string(object, "url"));
    if (!link) return std::nullopt;
    result.url = std::move(*link);
    // Exclusion runs after the link is validated and checks both the id and the link.
    if (isExcluded(result.id, result.url)) return std::nullopt;
    result.kicker = shownText(object, "kicker", kickerCap);
    result.line = shownText(object, "line", lineCap);
    result.price = shownText(object, "price", priceCap);
    // image and color are read untrimmed. A non-string or missing value becomes nothing, so artURL
    // drops it and color falls back on the id.
    const auto raw = [&](std::string_view key) -> std::optional<std::string> {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    // A missing or disallowed image leaves image empty without rejecting the item.
    result.image = artURL(raw("image"));
    result.color = color(raw("color"), result.id);
    return result;
}

std::string string(const Json& object, std::string_view key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return {};
    return text::trimmed(it->get_ref<const std::string&>());
}

std::string shownText(const Json& object, std::string_view key, std::size_t cap) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return {};
    return text::displayLine(it->get_ref<const std::string&>(), cap);
}

std::optional<std::string> allowedURL(const std::optional<std::string>& text,
                                      const std::set<std::string, std::less<>>& hosts) {
    // Only the scheme and host are compared, case-insensitively, and the original text is returned
    // unchanged. Path and query are not checked.
    if (!text) return std::nullopt;
    const auto parsed = ParsedURL::parse(*text);
    if (!parsed) return std::nullopt;
    if (text::lowercased(parsed->scheme) != "https") return std::nullopt;
    if (parsed->host.empty() || !hosts.contains(text::lowercased(parsed->host))) return std::nullopt;
    return *text;
}

std::optional<std::string> clickURL(const std::optional<std::string>& text) { return allowedURL(text, clickHosts()); }

std::optional<std::string> artURL(const std::optional<std::string>& text) { return allowedURL(text, artHosts()); }

bool isExcluded(std::string_view id, std::string_view url) {
    const std::string loweredId = text::lowercased(id);
    for (const auto slug : ownSlugs) {
        // Matches the id exactly against either slug, ignoring case.
        if (loweredId == slug) return true;
    }
    return linksToOwnProduct(text::lowercased(url));
}

std::optional<RGB> rgb(const std::optional<std::string>& hex) {
    if (!hex) return std::nullopt;
    std::string_view s = *hex;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    if (!s.empty() && s.front() == '#') s.remove_prefix(1);
    // Exactly six hex digits are required; three-digit short forms and eight-digit forms with
    // alpha are refused.
    if (s.size() != 6) return std::nullopt;
    std::uint32_t v = 0;
    for (const char c : s) {
        if (!isHexDigit(c)) return std::nullopt;
        // c | 0x20 lower-cases a letter, so upper- and lower-case hex share one formula. For
        // example, '#FF8000' gives 255, 128, 0.
        const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        v = v * 16 + static_cast<std::uint32_t>(digit);
    }
    return RGB{static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
}

std::string color(const std::optional<std::string>& hex, std::string_view id) {
    if (const auto c = rgb(hex)) {
        char buffer[8];
        // Re-emitted in upper case with a leading '#', so ' ff8000' becomes '#FF8000'.
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", c->r, c->g, c->b);
        return buffer;
    }
    // Without a valid colour, the id's hash modulo the list size picks an entry of curatedColors.
    const std::uint32_t h = scalarHash32(id, fnvOffsetBasis);
    return std::string(curatedColors[h % curatedColors.size()]);
}

double luminance(std::string_view hex) {
    const auto c = rgb(std::string(hex));
    // An unparsable colour counts as luminance 0, so it never wants dark ink.
    if (!c) return 0;
    const auto linear = [](int channel) {
        const double s = channel / 255.0;
        // Converts an sRGB channel to linear light: 255 gives 1 and 0 gives 0, and values at or
        // below the 0.03928 cut-off take the linear segment.
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    // Pure white gives 1.0, while mid-grey 128 on every channel gives about 0.22.
    return 0.2126 * linear(c->r) + 0.7152 * linear(c->g) + 0.0722 * linear(c->b);
}

// Only a parsable colour brighter than 0.45 wants dark ink. For example, white does, but mid-grey
// does not.
bool wantsDarkInk(std::string_view hex) { return rgb(std::string(hex)) && luminance(hex) > 0.45; }

std::string initials(std::string_view name) {
    const auto words = wordsOfName(name);
    std::string joined;
    // Takes the first grapheme of at most the first two words, so a three-word name still yields
    // two letters.
    for (std::size_t i = 0; i < words.size() && i < 2; ++i) joined += text::graphemePrefix(words[i], 1);
    // A name with no words gives '?'.
    if (joined.empty()) return "?";
    return text::uppercased(joined);
}

bool isStale(std::optional<Date> fetchedAt, Date now) {
    if (!fetchedAt) return true;
    const double age = now - *fetchedAt;
    // An age more than an hour below zero (the clock was set back) also counts as stale, so a
    // fetch stamped ahead cannot hold off refreshing until the clock catches up.
    return age >= refreshInterval || age < -3600;
}

double retryWait(int failedAttempts) {
    double wait = retryBackoff;
    // The wait doubles for each failure after the first. For example, 3 failures give 4 ×
    // retryBackoff; 0 or 1 give retryBackoff; the result never exceeds refreshInterval.
    for (int n = 1; n < failedAttempts && wait < refreshInterval; ++n) wait *= 2;
    return std::min(wait, refreshInterval);
}

bool isDue(std::optional<Date> fetchedAt, std::optional<Date> lastAttempt, Date now, int failedAttempts) {
    // Both conditions must hold: the data is stale, and the backoff since the last attempt has
    // passed. A fetch that was never attempted needs only staleness.
    return isStale(fetchedAt, now) && (!lastAttempt || now - *lastAttempt >= retryWait(failedAttempts));
}

// A zero or negative byte count is refused, as is anything above artByteCap.
bool acceptsArt(std::int64_t byteCount) { return byteCount > 0 && byteCount <= artByteCap; }

bool acceptsArt(std::int64_t pixelWidth, std::int64_t pixelHeight) {
    return pixelWidth > 0 && pixelWidth <= artPixelCap && pixelHeight > 0 && pixelHeight <= artPixelCap;
}

std::expected<std::string, BodyError> cappedBody(const BodyChunks& chunks, std::int64_t declaredLength,
                                                 std::size_t cap) {
    const auto tooLarge = [] {
        return std::unexpected(BodyError{BodyError::Kind::dataLengthExceedsMaximum, "response too large"});
    };
    // A declared length over the cap fails before any chunk is read; a non-positive length skips
    // this check.
    if (declaredLength > 0 && static_cast<std::uint64_t>(declaredLength) > cap) return tooLarge();
    std::string body;
    // The buffer is reserved only for a declared length, which the check above has already bounded
    // by the cap.
    if (declaredLength > 0) body.reserve(static_cast<std::size_t>(declaredLength));
    while (true) {
        auto chunk = chunks();
        // A reader error ends the read and returns that error.
        if (!chunk) return std::unexpected(chunk.error());
        // An empty chunk marks the end of the body.
        if (chunk->empty()) return body;
        // Written as cap - body.size() so the comparison cannot overflow; body.size() never
        // exceeds cap at this point.
        if (chunk->size() > cap - body.size()) return tooLarge();
        body += *chunk;
    }
}

}  // namespace telvane::PromoFeed
