#include "TelvaneUI/Player/PipSession.h"

#include "TelvaneCore/Player/PlayerPageLoader.h"
#include "TelvaneUI/Web/WebView.h"

namespace telvane {

std::vector<std::string> PipSession::standardRejects() const {
    const auto hardware = shared_.knownHardware.value_or(shared_.platformHardware);
    return PlayerPageLoader::bootArguments(PlayerPageLoader::ScriptSet::standard, shared_.hardwareDecodeOnly, hardware)
        .codecs;
}

void PipSession::reloadPage() {
    if (torn()) return;
    clearFailure();
    bridge_.stopAudio();
    if (web_) web_->stop();
    load(report_.videoId);
}

void PipSession::updateStatsWatch() {
    bridge_.run(PipPageCall::watchStats(state_.showsStats() || plugins_.needsStats()));
}

}  // namespace telvane
