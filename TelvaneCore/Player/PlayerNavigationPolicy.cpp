/*
 * Answers from an address alone whether the player web view may load it. allowsPlayerWebNavigation
 * holds a saved-copy window to its staged page and "about:" pages. A site window first refuses the
 * live-chat subframe and media or provider documents in the main frame, then leaves the rest to
 * the site's player rules. No state is kept between calls.
 */
#include "TelvaneCore/Player/PlayerNavigationPolicy.h"

#include <filesystem>
#include <system_error>

#include "TelvaneCore/Site/SiteHosts.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane::PlayerNavigationPolicy {

namespace H = SiteHosts;

bool isYouTubeHost(const std::optional<std::string>& host) { return host && H::isUnderDomain(text::lowercased(*host)); }

bool blocksPlayerSubframe(std::string_view url, bool isMainFrame) {
    if (isMainFrame) return false;
    const auto parsed = ParsedURL::parse(url);
    // Only the path is lowercased for the prefix test, so "/Live_Chat?v=x" is blocked too.
    return parsed && H::isUnderDomain(parsed->host) && text::lowercased(parsed->path).starts_with("/live_chat");
}

bool blocksPlayerMainFrame(std::string_view url, bool isMainFrame) {
    if (!isMainFrame || urlScheme(url) != "https") return false;
    const auto parsed = ParsedURL::parse(url);
    // An address without a host names no media host, so it is left to the later rules.
    if (!parsed || parsed->host.empty()) return false;
    const std::string& h = parsed->host;
    if (h == H::videoMediaDomain || H::endsWithAny(h, H::mediaSuffixes)) return true;
    return H::isProviderContentHost(h);
}

bool allowsLocalPlaybackNavigation(std::string_view url, std::string_view playerPage) {
    const auto scheme = urlScheme(url);
    if (scheme == "about") return true;
    if (scheme != "file" || playerPage.empty()) return false;
    const auto parsed = ParsedURL::parse(url);
    if (!parsed || parsed->path.empty()) return false;
    // Both paths are resolved as far as they exist, so spellings with "." or ".." segments reach
    // the same staged page; an error resolving either one refuses.
    std::error_code e1;
    std::error_code e2;
    const auto page = std::filesystem::weakly_canonical(std::filesystem::path(playerPage), e1);
    const auto asked = std::filesystem::weakly_canonical(std::filesystem::path(parsed->path), e2);
    return !e1 && !e2 && page == asked;
}

bool allowsPlayerWebNavigation(const PlayerNavigation& navigation,
                               const std::optional<std::string>& localPlayerPage) {
    if (!navigation.url) return false;
    const std::string& url = *navigation.url;
    if (localPlayerPage) return allowsLocalPlaybackNavigation(url, *localPlayerPage);
    // A missing frame flag counts as main, so only the main-frame block applies.
    const bool mainFrame = navigation.isMainFrame.value_or(true);
    if (blocksPlayerSubframe(url, mainFrame) || blocksPlayerMainFrame(url, mainFrame)) return false;
    return allowsPlayerNavigation(url, navigation.mainDocumentURL ? navigation.mainDocumentURL : navigation.currentURL);
}

}  // namespace telvane::PlayerNavigationPolicy
