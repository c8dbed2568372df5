#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Site/YouTubeURL.h"

namespace telvane {

// Which addresses the player, chat and sign-in web views may load, and which
// may leave the program for the browser. The web views' navigation handlers
// ask and then allow or cancel; nothing here touches a web view.
namespace PlayerNavigationPolicy {

// The site's domain or a host under it (lower-cased first); false for none.
bool isYouTubeHost(const std::optional<std::string>& host);

// The chat shows in its own column: a frame of the site's live chat inside
// the player page is blocked. Main-frame loads never are.
bool blocksPlayerSubframe(std::string_view url, bool isMainFrame);

// A media file or a provider document must not replace the player page.
// Frames and non-https loads are never blocked here.
bool blocksPlayerMainFrame(std::string_view url, bool isMainFrame);

// A player of a saved file loads its staged page (however linked) and
// "about:" pages, nothing else.
bool allowsLocalPlaybackNavigation(std::string_view url, std::string_view playerPage);

// One navigation of the player web view as the engine asks about it.
struct PlayerNavigation {
    std::optional<std::string> url;
    std::optional<std::string> mainDocumentURL;
    std::optional<std::string> currentURL;  // the web view's, standing in for a missing main document
    std::optional<bool> isMainFrame;        // no target frame counts as the main frame
};

// The player web view's answer: a saved copy's window loads only its staged
// page (`localPlayerPage`, the page's path when a saved copy plays); a site
// window refuses the chat frame and media documents, then allows the site's
// player page and what it needs. Without an address, cancel.
bool allowsPlayerWebNavigation(const PlayerNavigation& navigation,
                               const std::optional<std::string>& localPlayerPage);

using YouTubeURL::allowsLiveChatNavigation;
using YouTubeURL::allowsPlayerNavigation;
using YouTubeURL::allowsSignInMainFrame;
using YouTubeURL::allowsSignInNavigation;
using YouTubeURL::isYouTubeDocument;
using YouTubeURL::mediaCSPSources;
using YouTubeURL::sanitizeChatExternalURL;
using YouTubeURL::sanitizeMediaURL;
using YouTubeURL::sanitizeOpenURL;

}  // namespace PlayerNavigationPolicy

}  // namespace telvane
