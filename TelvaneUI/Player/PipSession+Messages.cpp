// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PipSession.h"

#include "TelvaneCore/Model/DailyUpload.h"
#include "TelvaneCore/Plugins/ClockContributor.h"
#include "TelvaneUI/Player/PipBufferingOverlay.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Web/WebView.h"

namespace telvane {

// Does nothing once torn. The site decodes the message using its origin, whether a saved copy
// plays and whether an in-page hop is pending. An undecoded message is ignored. Any decoded report
// is a sign of life for the page watch. The handlers turn the report and a snapshot of session
// facts into effects. The decode governor then reads report_, and the effects run in order.
void PipSession::receive(const WebMessage& message) {
    if (torn()) return;
    const std::string origin = toStdString(message.origin.toString(QUrl::FullyEncoded));
    const auto report = shared_.site.receive(toStdString(message.handler), message.body, origin,
                                             state_.local().has_value(), inPageHop_.pending());
    if (!report) return;
    pageWatch_.signOfLife();
    PipReportFacts facts;
    facts.now = scheduler_->now();
    facts.closing = closing_.fading();
    // The sleep timer's fade and the sound it brings back are not the user's volume.
    facts.sleepFading = clockContributor() && clockContributor()->isFading();
    facts.sleepRestorePending = plugins_.sleepFadeRestore.pending();
    facts.ramping = opening_.ramping();
    facts.revealed = opening_.revealed();
    facts.isLocal = state_.local().has_value();
    // Saved copies and upload rows can resume; other rows cannot.
    facts.resumable = facts.isLocal || (state_.status() && DailyUpload::isUploadRow(state_.status()->snapshot));
    facts.showsBuffering = showsBuffering;
    facts.audioOnly = state_.audioOnly();
    // The volume display and its mute badge are built with the window.
    facts.hasMuteBadge = window_ != nullptr;
    facts.menuOpenedAt = menuOpenedAt_;
    facts.platformHardware = shared_.platformHardware;
    facts.appliedQuality = governor_.decode.applied;
    // Handlers get the session's report_ and pageHardware_ along with the facts, so later effects
    // see what this report carried.
    const auto effects = PipReportHandlers::handle(*report, report_, facts, pageHardware_);
    governor_.decode.takeReports(report_);
    for (const auto& effect : effects) {
        // A step may close the window; the rest of the report is then moot.
        if (torn()) return;
        carryOut(effect);
    }
}

// Runs one effect. Each kind reads its value as one type from the variant; a kind read with the
// wrong type makes std::get throw std::bad_variant_access. flag() reads the bool value.
void PipSession::carryOut(const PipReportEffect& effect) {
    using K = PipReportEffect::Kind;
    const auto flag = [&] { return std::get<bool>(effect.value); };
    switch (effect.kind) {
        case K::markStage: return opening_.markStage(std::get<PipOpenTrace::Stage>(effect.value));
        case K::clearFailure: return clearFailure();
        case K::setPageReady: bridge_.pageReady = true; return;
        case K::pageReady: return opening_.pageReady();
        case K::setSpinnerHidden: bridge_.setSpinnerHidden(flag()); return;
        case K::setVideoHidden: bridge_.setVideoHidden(flag()); return;
        case K::readLike: bridge_.run(PipPageCall::readLike()); return;
        case K::watchSampler: bridge_.run(PipPageCall::watchSampler(flag())); return;
        case K::updateStatsWatch: return updateStatsWatch();
        case K::revealWithRamp: return opening_.revealWithRamp(std::get<PipOpenTrace::RevealRoute>(effect.value));
        case K::scheduleSettle: return opening_.scheduleSettle();
        case K::cancelSettle: return opening_.cancelSettle();
        // Without a buffering overlay and its covers, the swap is dropped.
        case K::bufferingSwap:
            if (PipBufferingOverlay* overlay = buffering(); overlay && overlay->covers()) {
                overlay->covers()->buffering(flag());
            }
            return;
        case K::noteStall: return connectivity_.noteStall(flag());
        case K::noteDataFlowing: return connectivity_.noteDataFlowing();
        case K::recoverFromMediaError: {
            const auto& error = std::get<YouTubeURL::MediaErrorReport>(effect.value);
            return recovery_.recoverFromMediaError(error.code, error.message);
        }
        case K::stampMenuOpened: menuOpenedAt_ = scheduler_->now(); return;
        case K::setYieldsScroll: yieldsScrollToPage_ = flag(); return;
        case K::refreshVolumeOsd: return osd_.refresh(report_.volume);
        case K::showMuteBadge: return osd_.showMuteBadge(flag());
        case K::schedulePrefsSave: return schedulePrefsSave();
        case K::feedStats:
            // statsChanged is emitted after each stats feed, even when updateStats keeps no
            // reading.
            updateStats(statsSmoother_.accept(std::get<PipStats>(effect.value)));
            emit statsChanged();
            return;
        case K::showFailure: return showFailure(std::get<PlaybackFailure>(effect.value));
        // The decode state and its governor.
        case K::scheduleQualityCap: return governor_.scheduleQualityCap();
        case K::refreshDecodeNote: return refreshDecodeNote();
        case K::qualityAtReady: return qualityAtReady(true);
        case K::observeOcclusion:
            governor_.observeOcclusion();
            governor_.occlusionChanged();
            return;
        case K::adoptUserPick: return adoptUserPick(std::get<std::string>(effect.value));
        case K::settleQualityPush: return settleQualityPush();
        case K::hopArrived: return hopReport(std::get<PipInPageHop::Report>(effect.value));
        case K::videoDone: return videoDone(std::get<std::string>(effect.value));
        case K::receiveLike: return receiveLikeReport(std::get<PipLike>(effect.value));
        case K::noteLiveEdge: return noteLiveEdge(std::get<PipLiveEdge::Reading>(effect.value));
        // The five resume kinds share carryOutResume, which reads the effect itself.
        case K::primeResume:
        case K::reassertResumeIfStartedOver:
        case K::armResume:
        case K::offerResume:
        case K::resumeSeekRefused: return carryOutResume(effect);
        case K::startShortsPreload: return startShortsPreload();
    }
}

}  // namespace telvane
