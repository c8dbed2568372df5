#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "TelvaneCore/Site/SiteHosts.h"
#include "TelvaneCore/Site/SiteOrigin.h"
#include "TelvaneCore/Support/Json.h"
#include "TelvaneCore/Support/URLRequest.h"

namespace telvane {

// Addresses on the video site. URLs are carried as their absolute text.
// Builders that name the site's web or image host take the origins, so a test
// can aim them at a loopback server; the default is the real site.
namespace YouTubeURL {

// The site's web host (pages, feeds, live chat).
inline constexpr std::string_view watchHost = SiteHosts::webHost;
// The web host without a prefix, and the short-link host.
inline constexpr std::string_view bareHost = SiteHosts::domain;
inline constexpr std::string_view shortLinkHost = "youtu.be";

// The identity the player and chat web views present.
inline constexpr std::string_view embedOrigin = site::webOrigin;
inline constexpr std::string_view embedBaseURL = site::webOrigin;
inline constexpr std::string_view embedUserAgent =
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/27.0 "
    "Safari/605.1.15";
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 2> embedConsentCookies{{
    {"CONSENT", "YES+"},
    {"SOCS", "CAI"},
}};

// 6 to 20 characters, each an ASCII letter, digit, "-" or "_".
bool videoIdIsValid(std::string_view videoId);

// "<web origin>/watch?v=<id>", or nothing for an id of the wrong shape.
[[nodiscard]] std::optional<std::string> watchURL(std::string_view videoId,
                                                  const SiteOrigins& origins = SiteOrigins::standard());

// "<web origin>/live_chat?is_popout=1&v=<id>&dark_theme=1", items in that order.
[[nodiscard]] std::optional<std::string> liveChatURL(std::string_view videoId,
                                                     const SiteOrigins& origins = SiteOrigins::standard());

// The watch page as the player web view loads it: 60 s, the embed user agent.
[[nodiscard]] std::optional<URLRequest> playerPageRequest(std::string_view videoId,
                                                          const SiteOrigins& origins = SiteOrigins::standard());

// "<image origin>/vi/<id>/hqdefault.jpg".
[[nodiscard]] std::optional<std::string> thumbnailURL(std::string_view videoId,
                                                      const SiteOrigins& origins = SiteOrigins::standard());

// "<image origin>/vi/<id>/mqdefault_live.jpg?t=<epoch>": a live still that
// no cache has seen.
[[nodiscard]] std::optional<std::string> liveStillURL(std::string_view videoId, std::int64_t epoch,
                                                      const SiteOrigins& origins = SiteOrigins::standard());

// "<web origin>/@<handle>" and "/<path>" when given. One leading "@" is
// dropped; the rest must have the handle shape.
[[nodiscard]] std::optional<std::string> channelHandleURL(std::string_view handle,
                                                          std::optional<std::string_view> path = std::nullopt,
                                                          const SiteOrigins& origins = SiteOrigins::standard());
[[nodiscard]] std::optional<std::string> channelURL(std::string_view handle,
                                                    const SiteOrigins& origins = SiteOrigins::standard());

// A thumbnail on the image domain asked for at a lighter size: the full and
// standard sizes become "hqdefault.jpg", the live ones "mqdefault_live.jpg".
// Signed addresses (with "sqp") and anything else come back unchanged.
std::string resizedThumbnailURL(std::string_view url);

// The address unchanged when it is https on one of the site's page or image
// hosts (or under its domain); nothing otherwise. Guards every picture shown.
[[nodiscard]] std::optional<std::string> sanitizeMediaURL(std::string_view url);

// A snapshot's own thumbnail when it parses and passes the media check; not shrunk.
[[nodiscard]] std::optional<std::string> placeholderThumbnailURL(const std::optional<std::string>& snapshotThumbnail);

// A card's fallback picture: the video's standard thumbnail, shrunk and checked.
[[nodiscard]] std::optional<std::string> cardFallbackThumbnailURL(const std::optional<std::string>& videoId);

// The picture a channel card loads. While refreshing a live card the still
// carries "t" = epoch as its last query item, so each refresh misses the cache.
[[nodiscard]] std::optional<std::string> cardThumbnailURL(const std::optional<std::string>& snapshotThumbnail,
                                                          const std::optional<std::string>& videoId, bool refreshing,
                                                          std::int64_t epoch);

// Which addresses the web views may load and which may leave the program.
// Every rule refuses what it cannot read; hosts compare lower-cased.

// https on the site, its image hosts, its embed or video-media domains.
bool isYouTubeDocument(const std::optional<std::string>& url);

// The player web view on the site: its pages, media and the provider's
// scripts; "blob:" and "data:" only while the main document is the site's.
bool allowsPlayerNavigation(std::string_view url, const std::optional<std::string>& mainDocumentURL);

// The live-chat web view: the chat and sign-in pages of the site, the
// provider's accounts host, payments in a frame of the site's chat.
bool allowsLiveChatNavigation(std::string_view url, const std::optional<std::string>& mainDocumentURL,
                              bool isMainFrame);

// The sign-in window's page, and anything that page may load.
bool allowsSignInMainFrame(std::string_view url);
bool allowsSignInNavigation(std::string_view url);

// A page of the site to open in the browser (https only).
[[nodiscard]] std::optional<std::string> sanitizeOpenURL(std::string_view url);

// A link activated in the chat: up to three redirect wrappers are followed
// to a page of the site or of the provider's account pages.
[[nodiscard]] std::optional<std::string> sanitizeChatExternalURL(std::string_view url);

// The image sources of a content security policy: "https://<host>" for every
// image and site host plus "https://*.<domain>", sorted, space-separated.
std::string mediaCSPSources();

// The site's "sign in to confirm you're not a bot" page.
bool isBotInterstitialText(std::string_view text);

// The embedded player's "video unavailable" failure (error 152-4).
bool isUnavailableEmbedText(std::string_view text);

// A page message "<kind>:<name>:1" or "…:0": true or false; any other shape,
// or a body that is not text, is undetermined.
[[nodiscard]] std::optional<bool> flagReport(const Json& body, std::string_view kind, std::string_view name);

}  // namespace YouTubeURL

}  // namespace telvane
