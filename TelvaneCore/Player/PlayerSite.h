#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Player/PipPageReport.h"
#include "TelvaneCore/Player/PlayerNavigationPolicy.h"
#include "TelvaneCore/Player/PlayerPageLoader.h"
#include "TelvaneCore/Site/SiteOrigin.h"
#include "TelvaneCore/Support/URLRequest.h"

namespace telvane {

// The site a player web view plays from: the site itself, or the local
// stand-in the origins name (TELVANE_SITE_ORIGIN, a test's loopback server).
// The stand-in's own origin then counts as the site's for the page request,
// the navigation answer, the page's messages and the consent cookies; every
// other address keeps the site's rules, so another local origin is a
// stranger like any host.
class PlayerSite {
public:
    explicit PlayerSite(SiteOrigins origins = SiteOrigins::standard());

    bool isStandIn() const { return standIn_.has_value(); }
    // The origins the site's requests go to.
    const SiteOrigins& origins() const { return origins_; }
    // "scheme://host[:port]" of the pages, as a page's messages carry it.
    const std::string& webOrigin() const { return origins_.web; }

    [[nodiscard]] std::optional<URLRequest> pageRequest(std::string_view videoId) const;

    // The live-chat page of a video as the chat web view loads it: 60 s, the
    // embed user agent; nothing for an id of the wrong shape.
    [[nodiscard]] std::optional<URLRequest> liveChatRequest(std::string_view videoId) const;
    // The chat web view's answer for one navigation; any address of the
    // stand-in's own origin counts as the site's chat.
    bool allowsLiveChatNavigation(std::string_view url, const std::optional<std::string>& mainDocumentURL,
                                  bool isMainFrame) const;

    // The player web view's answer for one navigation.
    bool allowsNavigation(const PlayerNavigationPolicy::PlayerNavigation& navigation,
                          const std::optional<std::string>& localPlayerPage) const;

    // The intake of one message: its handler name, its body, the origin of the
    // posting main frame. Nothing for a refused origin or a message no step takes.
    [[nodiscard]] std::optional<PipPageReport> receive(std::string_view handlerName, const Json& body,
                                                       std::string_view origin, bool isLocal, bool hopPending) const;

    // The consent cookies as the stand-in's host takes them: host-only and,
    // over plain http, not secure.
    std::vector<PlayerPageLoader::ConsentCookie> consentCookies() const;

    // The address is the site's watch page ("/watch" on the site's domain or
    // a host under it; on the stand-in's origin for a stand-in).
    bool isWatchPage(std::string_view url) const;

    // "scheme://host[:port]" of an address (lower-cased, user info and a
    // default port dropped); nothing without a host.
    [[nodiscard]] static std::optional<std::string> originOf(std::string_view url);

private:
    bool isStandInAddress(const std::optional<std::string>& url) const;

    SiteOrigins origins_;
    std::optional<std::string> standIn_;
};

}  // namespace telvane
