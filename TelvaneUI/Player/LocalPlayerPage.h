#pragma once

#include <expected>
#include <string>

#include "TelvaneCore/Player/LocalPlaybackStaging.h"
#include "TelvaneCore/Player/PipLocalPlayback.h"
#include "TelvaneCore/Player/PlayerPageLoads.h"
#include "TelvaneCore/Player/PlayerPageScript.h"
#include "TelvaneUI/Web/WebView.h"

namespace telvane {

// Plays a saved copy in a player web view: stages the local player page and
// the link in the downloads folder the playback names, installs the page
// scripts without codec rejects and the page's configuration, and loads the
// page with read access to the staging folder (or the downloads folder when
// no link could be made). Nothing loads when the page could not be written
// or the copy leads outside the downloads folder, and the refusal says which.
std::expected<void, LocalPlaybackStaging::Refusal> loadLocalPlayerPage(const PipLocalPlayback& playback,
                                                                       const std::string& videoId, WebView& view,
                                                                       PlayerPageLoads& loads,
                                                                       PlayerPageLoads::View number,
                                                                       PlayerPageScript::Scripts& scripts);

}  // namespace telvane
