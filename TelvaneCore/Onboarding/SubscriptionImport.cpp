/*
 * Reads a signed-in user's subscribed channels from the site, page by page. initialDataScript
 * pulls the first page's data and login flag out of the loaded page, and continuationScript posts
 * a continuation token to the browse endpoint for each later page. parseFirstPage and parsePage
 * turn the returned text into a SubscriptionPage. step then merges each page into the picks
 * gathered so far, skipping repeats and stopping at cap, and says whether to ask for more, finish,
 * or report a signed-out or partial read. hop and isReadablePage judge addresses during sign-in,
 * while header, logPlace and shapeSummary build user-facing and log text.
 */
#include "TelvaneCore/Onboarding/SubscriptionImport.h"

#include <set>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Parsing/SiteJSON.h"
#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Site/SiteHosts.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/Json.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane::SubscriptionImport {

namespace {

// The bytes as JSON, refused (discarded) when nested deeper than the site
// readers accept. The parser itself keeps no call stack per level; what it
// would build past the limit is dropped as it comes, so nothing recursive
// ever meets the deep part.
Json parsed(std::string_view bytes) {
    // Once a container opens at maxDocumentDepth or deeper, tooDeep stays set and the callback
    // returns false for every later event, so all of it is dropped.
    bool tooDeep = false;
    const auto bounded = [&](int depth, Json::parse_event_t event, Json&) {
        const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && static_cast<std::size_t>(depth) >= sitejson::maxDocumentDepth) tooDeep = true;
        return !tooDeep;
    };
    // Exceptions are off (third argument false), so invalid JSON comes back as a discarded value,
    // which callers see as not an object.
    Json json = Json::parse(bytes, bounded, false);
    // A document that went too deep is refused whole, even if some of its outer part was kept.
    if (tooDeep) return Json(Json::value_t::discarded);
    return json;
}

const Json* member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    // Returns null for a non-object or a missing key, so lookups can be chained without checking
    // types first.
    return it == object.end() ? nullptr : &*it;
}

// A text itself, "simpleText", or the joined texts of "runs".
std::optional<std::string> textOf(const Json* value) {
    if (!value) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    if (!value->is_object()) return std::nullopt;
    // simpleText wins over runs; runs are joined with nothing between them, non-string pieces are
    // skipped, and a join that comes out empty counts as no text.
    if (const Json* simple = member(*value, "simpleText"); simple && simple->is_string())
        return simple->get<std::string>();
    if (const Json* runs = member(*value, "runs"); runs && runs->is_array()) {
        std::string joined;
        for (const auto& run : *runs) {
            if (const Json* t = member(run, "text"); t && t->is_string()) joined += t->get_ref<const std::string&>();
        }
        if (!joined.empty()) return joined;
    }
    return std::nullopt;
}

std::optional<std::string> handleFrom(const std::optional<std::string>& candidate) {
    if (!candidate) return std::nullopt;
    std::string_view s = *candidate;
    // Both "/@name" and "@name" are accepted; anything without the "@", or whose rest fails
    // isHandleShape, gives no handle.
    if (s.starts_with('/')) s.remove_prefix(1);
    if (!s.starts_with('@')) return std::nullopt;
    s.remove_prefix(1);
    if (!isHandleShape(s)) return std::nullopt;
    return std::string(s);
}

std::optional<ChannelPick> channelFrom(const Json& renderer) {
    const Json* id = member(renderer, "channelId");
    // A renderer without a well-shaped channel id is skipped; the id is also the key that
    // appending uses to drop repeats.
    if (!id || !id->is_string() || !isChannelIdShape(id->get_ref<const std::string&>())) return std::nullopt;
    const std::string channelId = id->get<std::string>();
    const std::string title = textOf(member(renderer, "title")).value_or(channelId);

    std::optional<std::string> canonical;
    if (const Json* nav = member(renderer, "navigationEndpoint")) {
        if (const Json* browse = member(*nav, "browseEndpoint")) {
            if (const Json* base = member(*browse, "canonicalBaseUrl"); base && base->is_string())
                canonical = base->get<std::string>();
        }
    }
    // The handle comes from the canonical URL first; failing that, from subscriberCountText, which
    // is used only when that text itself reads as "@handle".
    auto handle = handleFrom(canonical);
    if (!handle) handle = handleFrom(textOf(member(renderer, "subscriberCountText")));

    std::optional<std::string> avatar;
    if (const Json* thumbnail = member(renderer, "thumbnail")) {
        if (const Json* list = member(*thumbnail, "thumbnails"); list && list->is_array() && !list->empty()) {
            // The last thumbnail in the list is taken; a protocol-relative "//host/path" gets an
            // "https:" prefix, and a URL that still fails to parse leaves no avatar.
            if (const Json* url = member(list->back(), "url"); url && url->is_string()) {
                std::string text = url->get<std::string>();
                if (text.starts_with("//")) text = "https:" + text;
                if (ParsedURL::parse(text)) avatar = YouTubeURL::sanitizeMediaURL(text);
            }
        }
    }
    return ChannelPick(channelId, title, std::move(handle), std::move(avatar), std::nullopt);
}

// Depth first, each object before its members; members in key order (the
// objects are ordered maps), array elements in order. Like the site readers'
// walks it goes no deeper than sitejson::maxWalkDepth.
template <class Visit>
bool walk(const Json& value, Visit&& visit, int depth = 0) {
    // Past maxWalkDepth only this branch is abandoned (false is returned), so its siblings are
    // still visited.
    if (depth > sitejson::maxWalkDepth) return false;
    if (value.is_object()) {
        // A visitor returning true stops the whole walk at once, all the way up.
        if (visit(value)) return true;
        for (const auto& [key, child] : value.items()) {
            if (walk(child, visit, depth + 1)) return true;
        }
    } else if (value.is_array()) {
        for (const auto& child : value) {
            if (walk(child, visit, depth + 1)) return true;
        }
    }
    return false;
}

std::optional<std::string> tokenIn(const Json& item) {
    std::optional<std::string> token;
    // Keeps the first continuationCommand token met in depth-first order.
    walk(item, [&](const Json& object) {
        const Json* command = member(object, "continuationCommand");
        if (!command || !command->is_object()) return false;
        const Json* t = member(*command, "token");
        if (!t || !t->is_string()) return false;
        token = t->get<std::string>();
        return true;
    });
    return token;
}

SubscriptionPage pageFrom(const Json& top) {
    SubscriptionPage page;
    // This visitor always returns false, so every object is visited: all channelRenderers are
    // gathered in walk order, and when there are several continuation items the last token found
    // wins.
    walk(top, [&](const Json& object) {
        if (const Json* renderer = member(object, "channelRenderer"); renderer && renderer->is_object()) {
            if (auto channel = channelFrom(*renderer)) page.channels.push_back(std::move(*channel));
        }
        if (const Json* item = member(object, "continuationItemRenderer"); item && item->is_object()) {
            if (auto token = tokenIn(*item)) page.continuation = std::move(token);
        }
        return false;
    });
    const Json* context = member(top, "responseContext");
    const Json* web = context ? member(*context, "mainAppWebResponseContext") : nullptr;
    const Json* loggedOut = web ? member(*web, "loggedOut") : nullptr;
    // Only an explicit boolean true marks the page logged out; a missing path or a non-boolean
    // counts as logged in.
    page.loggedOut = loggedOut && loggedOut->is_boolean() && loggedOut->get<bool>();
    return page;
}

std::string joinedKeys(const Json& object) {
    std::string out;
    for (const auto& [key, value] : object.items()) {
        if (!out.empty()) out += ",";
        out += key;
    }
    return out;
}

}  // namespace

const std::string& pageURL() {
    // Built once on first use, then returned by reference.
    static const std::string url = std::string(YouTubeURL::embedOrigin) + "/feed/channels";
    return url;
}

const std::string& browseEndpoint() {
    static const std::string url = std::string(YouTubeURL::embedOrigin) + "/youtubei/v1/browse?prettyPrint=false";
    return url;
}

const std::string& initialDataScript() {
    // Returns JSON text whose loggedIn is the LOGGED_IN setting only when that is a real boolean,
    // else null, and whose data is ytInitialData, or null when that is undefined.
    static const std::string script = R"JS(
const config = window.ytcfg;
let loggedIn = null;
if (config && typeof config.get === "function") {
  const value = config.get("LOGGED_IN");
  if (value === true || value === false) loggedIn = value;
}
const data = window.ytInitialData;
return JSON.stringify({ loggedIn: loggedIn, data: data === undefined ? null : data });
)JS";
    return script;
}

const std::string& continuationScript() {
    // Reads free variables endpoint and token, which the caller must supply. It returns null when
    // ytcfg is missing or the response is not ok, and otherwise the raw response text for
    // parsePage. Missing settings default to "0", "1" and an empty version. When a SAPISID cookie
    // is readable, an Authorization header is added from a SHA-1 hex digest of the current
    // seconds, that cookie and the origin.
    static const std::string script = R"JS(
const config = window.ytcfg;
if (!config || typeof config.get !== "function") return null;
const origin = window.location.origin;
const setting = (name) => {
  const value = config.get(name);
  return value === undefined || value === null ? null : value;
};
const headers = {
  "Content-Type": "application/json",
  "X-Origin": origin,
  "X-Goog-AuthUser": String(setting("SESSION_INDEX") ?? "0"),
  "X-Youtube-Client-Name": String(setting("INNERTUBE_CONTEXT_CLIENT_NAME") ?? "1"),
  "X-Youtube-Client-Version": String(setting("INNERTUBE_CLIENT_VERSION") ?? ""),
};
const pageId = setting("DELEGATED_SESSION_ID");
if (pageId !== null) headers["X-Goog-PageId"] = String(pageId);
const visitor = setting("VISITOR_DATA");
if (visitor !== null) headers["X-Goog-Visitor-Id"] = String(visitor);
let sapisid = null;
for (const part of document.cookie.split(";")) {
  const at = part.indexOf("=");
  if (at > 0 && part.slice(0, at).trim() === "SAPISID") sapisid = part.slice(at + 1).trim();
}
if (sapisid !== null) {
  const now = Math.floor(Date.now() / 1000);
  const bytes = new TextEncoder().encode(now + " " + sapisid + " " + origin);
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-1", bytes));
  const hex = Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
  headers["Authorization"] = "SAPISIDHASH " + now + "_" + hex;
}
const response = await fetch(endpoint, {
  method: "POST",
  credentials: "same-origin",
  headers: headers,
  body: JSON.stringify({ context: setting("INNERTUBE_CONTEXT"), continuation: token }),
});
if (!response.ok) return null;
return await response.text();
)JS";
    return script;
}

FirstPage parseFirstPage(std::string_view bytes) {
    const Json top = parsed(bytes);
    // Bytes that are not a JSON object, including documents refused as too deep, give a default
    // FirstPage.
    if (!top.is_object()) return {};
    FirstPage result;
    if (const Json* flag = member(top, "loggedIn"); flag && flag->is_boolean()) {
        // An explicit false ends here with a logged-out page that has no channels and no
        // continuation, and data is not read; a null or missing flag leaves loggedIn at its
        // default and data is still read.
        if (!flag->get<bool>()) return {SubscriptionPage{{}, std::nullopt, true}, false};
        result.loggedIn = true;
    }
    // A missing or non-object data leaves the default page.
    if (const Json* data = member(top, "data"); data && data->is_object()) result.page = pageFrom(*data);
    return result;
}

std::optional<SubscriptionPage> parsePage(std::string_view bytes) {
    const Json top = parsed(bytes);
    // Unlike parseFirstPage, a non-object here gives no page at all.
    if (!top.is_object()) return std::nullopt;
    return pageFrom(top);
}

Appended appending(const SubscriptionPage& page, const std::vector<ChannelPick>& collected) {
    // Starts from a copy of collected; seen holds its ids, so repeats of earlier picks and repeats
    // within this page are both skipped.
    Appended out{collected, std::nullopt};
    std::set<std::string> seen;
    for (const auto& c : collected) seen.insert(c.channelId);
    bool added = false;
    for (const auto& c : page.channels) {
        // Once cap channels are held, the rest of the page's channels are dropped.
        if (out.channels.size() >= cap || seen.contains(c.channelId)) continue;
        out.channels.push_back(c);
        seen.insert(c.channelId);
        added = true;
    }
    // Never ask for a page that brings nothing new or that could not be kept.
    if (added && out.channels.size() < cap) out.next = page.continuation;
    return out;
}

Step step(const SubscriptionPage& page, const std::vector<ChannelPick>& collected) {
    // A logged-out page ends the read without merging its channels: signedOut if nothing was
    // gathered yet, otherwise partial with what was gathered.
    if (page.loggedOut) return collected.empty() ? Step::signedOut() : Step::partial(collected);
    auto appended = appending(page, collected);
    // With a token, more carries the merged picks and the token for the next request; otherwise
    // the merged picks are final.
    if (appended.next) return Step::more(std::move(appended.channels), std::move(*appended.next));
    return Step::finished(std::move(appended.channels));
}

std::optional<Step> cutShort(const std::vector<ChannelPick>& collected, int pagesRead) {
    // Before any page has been read there is nothing partial to report, so nullopt; after one or
    // more, the collected picks, even if there are none, become a partial result.
    if (pagesRead <= 0) return std::nullopt;
    return Step::partial(collected);
}

Hop hop(std::string_view url) {
    const auto parsedURL = ParsedURL::parse(url);
    // An address that does not parse, or whose scheme is not https, is off site.
    if (!parsedURL || text::lowercased(parsedURL->scheme) != "https") return Hop::offSite;
    const std::string& host = parsedURL->host;
    // The site's own domain and hosts strictly under it are checked before any sign-in rule, so
    // they always count as the site.
    if (host == SiteHosts::domain || SiteHosts::isStrictlyUnder(host, SiteHosts::domain)) return Hop::youtube;
    if (!YouTubeURL::allowsSignInMainFrame(url)) return Hop::offSite;
    const std::string path = text::lowercased(parsedURL->path);
    // The path is lowercased first, so any path containing "/signin" or "/challenge", in any
    // letter case, needs the user.
    if (path.contains("/signin") || path.contains("/challenge")) return Hop::interactiveLogin;
    const bool asks = path.starts_with("/servicelogin") || path.starts_with("/interactivelogin") ||
                      path.starts_with("/accountchooser");
    // Other allowed paths that don't start with one of the three asking prefixes count as a
    // passive refresh.
    if (!asks) return Hop::passiveRefresh;
    if (parsedURL->query) {
        // On an asking path only the first "passive" parameter decides: no value, "false" or "0"
        // asks the user, and any other value is passive. With no such parameter, the user is
        // asked.
        for (const auto& item : queryItems(*parsedURL->query)) {
            if (text::lowercased(item.name) != "passive") continue;
            if (!item.value) return Hop::interactiveLogin;
            const std::string value = text::lowercased(*item.value);
            return value == "false" || value == "0" ? Hop::interactiveLogin : Hop::passiveRefresh;
        }
    }
    return Hop::interactiveLogin;
}

bool isReadablePage(const std::optional<std::string>& url) {
    if (!url) return false;
    const auto parsedURL = ParsedURL::parse(*url);
    if (!parsedURL || text::lowercased(parsedURL->scheme) != "https") return false;
    // Hosts are compared exactly, so only the watch host or the bare domain counts; other hosts
    // under the domain do not.
    return parsedURL->host == YouTubeURL::watchHost || parsedURL->host == SiteHosts::domain;
}

std::string logPlace(const std::optional<std::string>& url) {
    // Only the host (or scheme) plus the path are logged, so query strings and fragments never
    // reach the log; a missing address logs "-".
    if (!url) return "-";
    const auto parsedURL = ParsedURL::parse(*url);
    if (!parsedURL) {
        // An address that fails to parse logs at most its scheme, else "?".
        if (auto scheme = urlScheme(*url)) return *scheme;
        return "?";
    }
    const std::string place = !parsedURL->host.empty()     ? parsedURL->host
                              : !parsedURL->scheme.empty() ? parsedURL->scheme
                                                           : std::string("?");
    return place + parsedURL->path;
}

std::string header(std::size_t count, bool capped, bool partial) {
    const std::string imported(ChannelGroup::importedLabel);
    const std::string tail =
        " Tick a channel to follow it here; nothing is followed until you do."
        " They go into a quiet " +
        imported +
        " group with no alerts. To hear when one goes live,"
        " move it to a group with alerts on, like Live, or turn on Alerts for " +
        imported + " in Settings \u203A Channels.";
    // Example: count 12, not capped, not partial gives "12 subscriptions." followed by the tail;
    // every text that reports a nonzero count ends with the tail, and texts for zero channels do
    // not.
    const std::string n = std::to_string(count);
    // partial is checked before capped, so a partial read never says "Your first".
    if (partial) {
        if (count == 0) return "YouTube stopped answering before it listed any subscriptions. Try Again to read them.";
        return "The first " + n +
               " subscriptions; YouTube stopped answering before the end. Try Again to read the rest." + tail;
    }
    if (count == 0) return "YouTube listed no subscriptions.";
    if (capped) return "Your first " + n + " subscriptions." + tail;
    return n + " subscriptions." + tail;
}

std::string shapeSummary(std::string_view bytes) {
    const Json top = parsed(bytes);
    // Only key names are logged, never values: the root keys, then the keys of contents, or "-"
    // when contents is missing or not an object.
    if (!top.is_object()) return "not an object";
    const Json* contents = member(top, "contents");
    return "root=" + joinedKeys(top) +
           " contents=" + (contents && contents->is_object() ? joinedKeys(*contents) : std::string("-"));
}

}  // namespace telvane::SubscriptionImport
