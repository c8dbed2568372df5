/*
 * Reduces a raw key to whether it exists, where it came from and its last four characters. It also
 * maps a check verdict to the state shown to the user and renders both as settings-window texts.
 * The full key is trimmed and cut down here, and only the tail is kept.
 */
#include "TelvaneCore/Catalog/APIKeyStatus.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "TelvaneCore/Catalog/DataAPIQuota.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace {

// The last four user-perceived characters, or empty when there are no more than four.
std::string lastFour(std::string_view key) {
    // A key of four characters or fewer gives an empty tail, so no short key is ever shown whole.
    if (text::graphemeCount(key) <= 4) return {};
    // Walk back over code points; the longest tail of at most four characters wins.
    std::size_t best = key.size();
    std::size_t at = key.size();
    // Each pass steps back one code point by skipping UTF-8 continuation bytes, and the tail grows
    // until its grapheme count would pass four. For "abcdef" the walk stops at "cdef".
    while (at > 0) {
        --at;
        while (at > 0 && (static_cast<unsigned char>(key[at]) & 0xC0) == 0x80) --at;
        if (text::graphemeCount(key.substr(at)) > 4) break;
        best = at;
    }
    return std::string(key.substr(best));
}

}  // namespace

APIKeyStatus APIKeyStatus::of(const std::optional<std::string>& key, APIKeyLocation location, std::string source) {
    const std::string trimmed = text::trimmed(key.value_or(""));
    if (trimmed.empty()) return none();
    // A source name is kept only for a secrets-file key; every other location gets an empty
    // source.
    return withKey(lastFour(trimmed), location, location == APIKeyLocation::secretsFile ? std::move(source) : "");
}

APIKeyCheck APIKeyCheck::of(const APIKeyVerdict& verdict, Date now, Date resetsAt) {
    switch (verdict.kind) {
        case APIKeyVerdict::Kind::working: return working(now);
        case APIKeyVerdict::Kind::invalid: return invalid();
        case APIKeyVerdict::Kind::quotaExceeded: return quotaExceeded(resetsAt);
        case APIKeyVerdict::Kind::offline: return offline();
        case APIKeyVerdict::Kind::failed: return failed(verdict.message);
    }
    // Reached only for a kind value outside the enumeration.
    return failed(verdict.message);
}

namespace APIKeyStatusFormat {

std::string line(const APIKeyStatus& status) {
    if (!status.present) return std::string(noKeyLine);
    std::string phrase;
    switch (status.present->location) {
        case APIKeyLocation::keychain: phrase = "in the keyring"; break;
        case APIKeyLocation::keyFile: phrase = "in the key file"; break;
        case APIKeyLocation::environment: phrase = "from the environment"; break;
        // Two files are read: name the one the key came from.
        case APIKeyLocation::secretsFile:
            // An empty source falls back to "~/.secrets", the first of the two secrets files.
            phrase = "in " + (status.present->source.empty() ? std::string("~/.secrets") : status.present->source);
            break;
    }
    // The four bullets stand for the hidden part of the key; an empty last4 leaves only the
    // bullets.
    return "Key \u2022\u2022\u2022\u2022" + status.present->last4 + " " + phrase;
}

std::string chip(const APIKeyCheck& check, Date now) {
    switch (check.kind) {
        case APIKeyCheck::Kind::untested: return "Untested";
        case APIKeyCheck::Kind::invalid: return "Invalid key";
        case APIKeyCheck::Kind::offline: return "Offline";
        case APIKeyCheck::Kind::working: return "Working (checked " + checkedAgo(now - check.date) + ")";
        case APIKeyCheck::Kind::quotaExceeded:
            // Here date holds the reset time, so date minus now is the time left.
            return "Quota exceeded until Pacific midnight (in " + DataAPIQuotaFormat::resetsIn(check.date - now) + ")";
        case APIKeyCheck::Kind::failed: return "Couldn\u2019t check \u2014 " + check.message;
    }
    return "Untested";
}

std::string checkedAgo(double seconds) {
    const double floored = std::floor(seconds);
    // Also catches NaN; the upper clamp keeps the conversion defined.
    if (!(floored >= 60)) return "just now";
    const auto s = static_cast<std::int64_t>(std::min(floored, 1e15));
    // Units are whole and floored: 7199 seconds reads "1 hr ago", 90000 reads "1 day ago" and
    // 200000 reads "2 days ago".
    if (s < 3600) return fmt::format("{} min ago", s / 60);
    if (s < 86400) return fmt::format("{} hr ago", s / 3600);
    if (s < 172800) return "1 day ago";
    return fmt::format("{} days ago", s / 86400);
}

}  // namespace APIKeyStatusFormat

}  // namespace telvane
