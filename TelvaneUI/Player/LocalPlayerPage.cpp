/*
 * Loads a saved copy into a player web view in a fixed order. First any pending site load for the
 * view number is superseded, then the page is staged, then the user scripts are replaced, and last
 * the file is loaded. A staging refusal returns before the view's scripts are touched, so the view
 * keeps whatever it had.
 */
#include "TelvaneUI/Player/LocalPlayerPage.h"

#include "TelvaneCore/Player/PlayerPageLoader.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

std::expected<void, LocalPlaybackStaging::Refusal> loadLocalPlayerPage(const PipLocalPlayback& playback,
                                                                       const std::string& videoId, WebView& view,
                                                                       PlayerPageLoads& loads,
                                                                       PlayerPageLoads::View number,
                                                                       PlayerPageScript::Scripts& scripts) {
    // A site load still waiting for its consent cookies is dropped.
    loads.next(number);
    const auto plan =
        LocalPlaybackStaging::stage(playback.path, videoId, playback.downloadsFolder, scripts.localPlayerPage());
    if (!plan) return std::unexpected(plan.error());
    // The waived script set yields the boot arguments without codec rejects that the local page is
    // loaded with.
    const auto boot = PlayerPageLoader::bootArguments(PlayerPageLoader::ScriptSet::waived, false, {});
    // Cleared first so that no script installed for an earlier load runs on the local page.
    view.removeAllUserScripts();
    view.addUserScript({toQString(scripts.playerPageBootScript(boot.codecs, boot.patterns, boot.locked)),
                        WebScriptTime::documentStart});
    view.addUserScript({toQString(scripts.playerPageScript()), WebScriptTime::documentEnd});
    // After the boot script at the same time, before the page script.
    view.addUserScript({toQString(plan->configScript), WebScriptTime::documentStart});
    view.loadFile(QUrl::fromLocalFile(toQString(plan->page.string())), toQString(plan->readAccess.string()));
    return {};
}

}  // namespace telvane
