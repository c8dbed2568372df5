#include "TelvaneCore/Player/PlayerSite.h"

#include "TelvaneCore/Player/PlayerPageScript.h"
#include "TelvaneCore/Site/SiteHosts.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane {

PlayerSite::PlayerSite(SiteOrigins origins) : origins_(std::move(origins)) {
    if (origins_.web != site::webOrigin) standIn_ = originOf(origins_.web);
}

std::optional<std::string> PlayerSite::originOf(std::string_view url) {
    const auto scheme = urlScheme(url);
    if (!scheme) return std::nullopt;
    std::string_view rest = url.substr(scheme->size());
    if (!rest.starts_with("://")) return std::nullopt;
    rest.remove_prefix(3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string host = text::lowercased(authority);
    if ((*scheme == "http" && host.ends_with(":80")) || (*scheme == "https" && host.ends_with(":443"))) {
        host.erase(host.rfind(':'));
    }
    if (host.empty() || host.starts_with(':')) return std::nullopt;
    return *scheme + "://" + host;
}

bool PlayerSite::isStandInAddress(const std::optional<std::string>& url) const {
    return standIn_ && url && originOf(*url) == standIn_;
}

bool PlayerSite::isWatchPage(std::string_view url) const {
    const auto parsed = ParsedURL::parse(url);
    if (!parsed || parsed->host.empty() || parsed->path != "/watch") return false;
    if (standIn_) return isStandInAddress(std::string(url));
    const std::string_view host = parsed->host;
    return host == SiteHosts::domain || (host.ends_with(SiteHosts::domain) && host.size() > SiteHosts::domain.size() &&
                                         host[host.size() - SiteHosts::domain.size() - 1] == '.');
}

std::optional<URLRequest> PlayerSite::pageRequest(std::string_view videoId) const {
    return YouTubeURL::playerPageRequest(videoId, origins_);
}

std::optional<URLRequest> PlayerSite::liveChatRequest(std::string_view videoId) const {
    auto url = YouTubeURL::liveChatURL(videoId, origins_);
    if (!url) return std::nullopt;
    return URLRequest{std::move(*url), 60, {{"User-Agent", std::string(YouTubeURL::embedUserAgent)}}};
}

bool PlayerSite::allowsLiveChatNavigation(std::string_view url, const std::optional<std::string>& mainDocumentURL,
                                          bool isMainFrame) const {
    if (isStandInAddress(std::string(url))) return true;
    return YouTubeURL::allowsLiveChatNavigation(url, mainDocumentURL, isMainFrame);
}

bool PlayerSite::allowsNavigation(const PlayerNavigationPolicy::PlayerNavigation& navigation,
                                  const std::optional<std::string>& localPlayerPage) const {
    if (!localPlayerPage && isStandInAddress(navigation.url)) return true;
    if (standIn_ && !localPlayerPage && navigation.url) {
        // "blob:" and "data:" documents of the stand-in's own page, as of the site's.
        const auto scheme = urlScheme(*navigation.url);
        // A blob or data URL has no host of its own, so it is judged by the main document, or by
        // the current address when no main document is given.
        const auto& main = navigation.mainDocumentURL ? navigation.mainDocumentURL : navigation.currentURL;
        if (scheme && (*scheme == "blob" || *scheme == "data") && isStandInAddress(main)) return true;
    }
    return PlayerNavigationPolicy::allowsPlayerWebNavigation(navigation, localPlayerPage);
}

std::optional<PipPageReport> PlayerSite::receive(std::string_view handlerName, const Json& body,
                                                 std::string_view origin, bool isLocal, bool hopPending) const {
    if (handlerName != PlayerPageScript::messageHandlerName) return std::nullopt;
    if (isStandInAddress(std::string(origin))) return dispatchReport(body, hopPending);
    PipMessageFrame frame{true, {}, {}};
    if (const auto scheme = urlScheme(origin)) frame.originScheme = *scheme;
    if (const auto parsed = ParsedURL::parse(origin)) frame.originHost = parsed->host;
    return receiveReport(handlerName, body, frame, isLocal, hopPending);
}

std::vector<PlayerPageLoader::ConsentCookie> PlayerSite::consentCookies() const {
    auto cookies = PlayerPageLoader::consentCookies();
    if (!standIn_) return cookies;
    const bool secure = standIn_->starts_with("https://");
    for (auto& cookie : cookies) {
        cookie.domain.clear();
        cookie.secure = secure;
    }
    return cookies;
}

}  // namespace telvane
