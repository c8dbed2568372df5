#pragma once

#include <QNetworkCookie>

#include <functional>

#include "TelvaneCore/Player/PlayerPageLoader.h"
#include "TelvaneCore/Player/PlayerSite.h"

namespace telvane {

class WebView;

// The site's consent cookies in the web views' shared profile, so that its
// pages open without the consent interstitial.
namespace WebConsent {

QNetworkCookie networkCookie(const PlayerPageLoader::ConsentCookie& cookie);
// Stores every consent cookie of `site`; `done` runs once, after the last
// answer, with whether the store took them all.
void store(WebView& view, const PlayerSite& site, std::function<void(bool stored)> done);

}  // namespace WebConsent

}  // namespace telvane
