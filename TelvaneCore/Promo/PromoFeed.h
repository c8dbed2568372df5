#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Promo/PromoItem.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/Json.h"

namespace telvane {

// The promotional feed: its address and limits, and the pure rules around
// the banner (reading and re-checking items, host allow-lists, colours and
// ink, initials, the daily schedule, art caps, a byte-capped body reader).
namespace PromoFeed {

inline constexpr std::string_view url = "https://telvane.app/promos.json";
inline constexpr int version = 1;
inline constexpr std::size_t maxItems = 16;
inline constexpr double refreshInterval = 86400;
inline constexpr std::int64_t artByteCap = 1048576;
inline constexpr std::int64_t artPixelCap = 4096;
inline constexpr std::array<std::string_view, 6> curatedColors{"#1F5F4A", "#2B4A7A", "#6A2C5E",
                                                               "#7A3B1E", "#3D3A7A", "#1E5A6E"};

// The most user-perceived characters each shown text of an item keeps: the
// feed is someone else's text, and the banner has one line for each.
inline constexpr std::size_t idCap = 64;
inline constexpr std::size_t nameCap = 60;
inline constexpr std::size_t kickerCap = 24;
inline constexpr std::size_t lineCap = 160;
inline constexpr std::size_t priceCap = 24;

// Hosts a product link may point to, and hosts art may come from; lower case.
const std::set<std::string, std::less<>>& clickHosts();
const std::set<std::string, std::less<>>& artHosts();

// The products shown while nothing has been fetched.
const std::vector<PromoItem>& fallback();

// The items of a feed document; nothing when the document is unreadable
// (not JSON, not an object, a version other than the number 1, no array).
[[nodiscard]] std::optional<std::vector<PromoItem>> decode(std::string_view bytes);

// The items that still pass today's rules, in order.
std::vector<PromoItem> revalidated(const std::vector<PromoItem>& items);

// Steps of the reader: array elements to items (duplicates and the limit
// applied), one object to an item, one text field trimmed, one text field
// as it may be shown (text::displayLine: one line, no direction controls,
// at most `cap` characters); a missing field or one not text is empty.
std::vector<PromoItem> items(const Json& elements);
[[nodiscard]] std::optional<PromoItem> item(const Json& object);
std::string string(const Json& object, std::string_view key);
std::string shownText(const Json& object, std::string_view key, std::size_t cap);

// The text itself when it parses as an https URL whose host is in the set.
[[nodiscard]] std::optional<std::string> allowedURL(const std::optional<std::string>& text,
                                                    const std::set<std::string, std::less<>>& hosts);
[[nodiscard]] std::optional<std::string> clickURL(const std::optional<std::string>& text);
[[nodiscard]] std::optional<std::string> artURL(const std::optional<std::string>& text);

// The item is the application's own product.
bool isExcluded(std::string_view id, std::string_view url);

struct RGB {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const RGB&) const = default;
};

[[nodiscard]] std::optional<RGB> rgb(const std::optional<std::string>& hex);
// "#RRGGBB" of a parsable colour, else a curated colour picked by the id.
std::string color(const std::optional<std::string>& hex, std::string_view id);
double luminance(std::string_view hex);
bool wantsDarkInk(std::string_view hex);

// First characters of the first two words, upper-cased; "?" without words.
std::string initials(std::string_view name);

bool isStale(std::optional<Date> fetchedAt, Date now);
// How long after the last of `failedAttempts` failures in a row the next
// attempt waits: five minutes, doubling each time, at most a day. A launch
// without network must not hold the feed off for a day.
inline constexpr double retryBackoff = 300;
double retryWait(int failedAttempts);
// A stale cache with no attempt yet, or the wait since the last attempt over.
bool isDue(std::optional<Date> fetchedAt, std::optional<Date> lastAttempt, Date now, int failedAttempts = 1);

bool acceptsArt(std::int64_t byteCount);
bool acceptsArt(std::int64_t pixelWidth, std::int64_t pixelHeight);

// Why a capped read gave no body.
struct BodyError {
    enum class Kind { dataLengthExceedsMaximum, read };
    Kind kind = Kind::read;
    std::string description;
    bool operator==(const BodyError&) const = default;
};

// One chunk of a body at a time: bytes, an empty text at the end, or an error.
using BodyChunks = std::function<std::expected<std::string, BodyError>()>;

// Reads a body within `cap` bytes: a declared length over the cap fails before
// anything is read, a body of exactly `cap` bytes is accepted, one byte more
// fails. A declared length of -1 (not announced) or 0 reads on.
[[nodiscard]] std::expected<std::string, BodyError> cappedBody(const BodyChunks& chunks, std::int64_t declaredLength,
                                                               std::size_t cap);

}  // namespace PromoFeed

}  // namespace telvane
