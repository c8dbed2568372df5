/*
 * Turns a template into post text by replacing placeholders with a channel row's values in a
 * single left-to-right scan. It then wraps the trimmed text in a compose page address, which is
 * returned only if it passes the same host and path check as any outside address. The "{when}"
 * word depends on the stream's phase and, for an upcoming stream, on its schedule at `now`.
 */
#include "TelvaneCore/Alerts/TweetDraft.h"

#include <array>
#include <utility>

#include "TelvaneCore/Model/CountdownPhrase.h"
#include "TelvaneCore/Model/ScheduleState.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane::TweetDraft {

namespace {

// The hosts a compose address may use; composeHost must be among them, or composeURL would never
// return an address.
constexpr std::array<std::string_view, 5> composeHosts{"x.com", "www.x.com", "twitter.com", "www.twitter.com",
                                                       "mobile.twitter.com"};

// For an upcoming stream: a late one reads as how overdue it is, one with no start time reads
// "scheduled", and any other gets a countdown to its start.
std::string whenWord(const ChannelStatus& status, Date now) {
    switch (status.phase) {
        case StreamPhase::offline: return "offline";
        case StreamPhase::live: return "LIVE";
        case StreamPhase::ended: return "ended";
        case StreamPhase::upcoming: break;
    }
    const auto& snapshot = status.snapshot;
    const auto state = ScheduleState::of(snapshot, now);
    if (state && state->isLate()) return latePhrase(state->overdue);
    if (!snapshot.scheduledStart) return "scheduled";
    return countdownPhrase(*snapshot.scheduledStart, now);
}

}  // namespace

std::string fill(std::string_view templ, const ChannelStatus& status, Date now) {
    // A template of blanks only falls back to the default; a non-blank template is used untrimmed,
    // and only the result is trimmed.
    const std::string_view source = text::trimmed(templ).empty() ? defaultTemplate : templ;
    const std::array<std::pair<std::string_view, std::string>, 6> values{{
        {"{url}", status.watchURL.value_or("")},
        {"{title}", status.headlineTitle()},
        {"{name}", status.channel.displayName()},
        {"{handle}", status.channel.displayHandle()},
        {"{channel}", YouTubeURL::channelURL(status.channel.handle).value_or("")},
        {"{when}", whenWord(status, now)},
    }};
    std::string out;
    out.reserve(source.size());
    // The index moves past each replaced placeholder, so text copied in from a value is never
    // scanned again and a title of "{name}" stays literal. A "{" that starts no placeholder is
    // copied as a plain character.
    for (std::size_t i = 0; i < source.size();) {
        bool replaced = false;
        if (source[i] == '{') {
            for (const auto& [placeholder, value] : values) {
                // No placeholder is a prefix of another, so at most one can match at a given
                // position.
                if (source.substr(i).starts_with(placeholder)) {
                    out += value;
                    i += placeholder.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += source[i++];
    }
    return text::trimmed(out);
}

std::optional<std::string> composeURL(std::string_view textToPost) {
    const std::string trimmed = text::trimmed(textToPost);
    // Blank text gives no address rather than an empty compose page.
    if (trimmed.empty()) return std::nullopt;
    // The text is escaped before it is joined to the query, so characters such as "&" or "#" in a
    // title cannot end the text item.
    return sanitizeComposeURL("https://" + std::string(composeHost) +
                              "/intent/tweet?text=" + percentEncodedUnreserved(trimmed));
}

std::optional<std::string> composeURL(std::string_view templ, const ChannelStatus& status, Date now) {
    return composeURL(fill(templ, status, now));
}

std::optional<std::string> sanitizeComposeURL(std::string_view url) {
    const auto parsed = ParsedURL::parse(url);
    // Both the parse and the https scheme are required; an http or unparsable address is refused.
    if (!parsed || urlScheme(url) != "https") return std::nullopt;
    if (!SiteHosts::contains(composeHosts, parsed->host)) return std::nullopt;
    // The path test ignores case, so a path written as "/Intent/Post" also passes.
    const std::string path = text::lowercased(parsed->path);
    if (!path.starts_with("/intent/tweet") && !path.starts_with("/intent/post")) return std::nullopt;
    // The input string is returned as given, not rebuilt from its parsed parts.
    return std::string(url);
}

}  // namespace telvane::TweetDraft
