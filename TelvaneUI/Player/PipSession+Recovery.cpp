// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PipSession.h"

#include "TelvaneCore/Player/PlayerPageLoader.h"
#include "TelvaneUI/Web/WebView.h"

namespace telvane {

// Takes the codec list from the standard script set's boot arguments, using the hardware the page
// reported when known and the platform's hardware otherwise.
std::vector<std::string> PipSession::standardRejects() const {
    const auto hardware = pageHardware_.value_or(shared_.platformHardware);
    return PlayerPageLoader::bootArguments(PlayerPageLoader::ScriptSet::standard, shared_.hardwareDecodeOnly, hardware)
        .codecs;
}

void PipSession::reloadPage() {
    if (torn()) return;
    // Clears the failure, silences audio and halts the current load before loading the same video
    // id again.
    clearFailure();
    bridge_.stopAudio();
    if (web_) web_->stop();
    load(report_.videoId);
}

void PipSession::askPage(std::function<void()> answered) {
    if (!web_) return;
    web_->ping([self = QPointer<PipSession>(this), answered = std::move(answered)] {
        // The QPointer guard keeps `answered` from running once the session is gone.
        if (self) answered();
    });
}

void PipSession::endHungPage(bool reload) {
    if (torn() || !web_) return;
    // `hungEnd_` records the choice for the code that runs after the renderer has ended.
    hungEnd_ = reload ? HungEnd::reload : HungEnd::keepCard;
    bridge_.pageReady = false;
    if (web_->endRenderer()) return;  // the rest when the renderer is gone
    // If `endRenderer` returns false, the pending choice is cleared and a reload, if asked for,
    // starts at once.
    hungEnd_ = HungEnd::none;
    if (reload) load(report_.videoId);
}

void PipSession::stopLoading() {
    if (web_) web_->stop();
}

void PipSession::updateStatsWatch() {
    // Stats stay watched while either the stats display or any plugin needs them.
    bridge_.run(PipPageCall::watchStats(state_.showsStats() || plugins_.needsStats()));
}

}  // namespace telvane
