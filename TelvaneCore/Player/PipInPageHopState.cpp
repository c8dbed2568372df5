/*
 * Per-window record of the loaded document for hop decisions: when it started, its boot source,
 * the video it shows, the hops asked in it and a hop awaiting arrival. A new site document resets
 * all of these. A local document keeps no start date or boot source, so decide never treats it as
 * a watch page.
 */
#include "TelvaneCore/Player/PipInPageHopState.h"

namespace telvane {

void PipInPageHopState::clearPending() {
    pendingId.reset();
    pendingSince.reset();
}

void PipInPageHopState::siteDocumentLoaded(Date now, std::optional<std::string> bootSource, std::string videoId) {
    clearPending();
    hopsInDocument = 0;
    documentStartedAt = now;
    documentBootSource = std::move(bootSource);
    pageVideoId = std::move(videoId);
}

void PipInPageHopState::localDocumentLoaded(std::string videoId) {
    clearPending();
    hopsInDocument = 0;
    documentStartedAt.reset();
    documentBootSource.reset();
    pageVideoId = std::move(videoId);
}

void PipInPageHopState::blanked() {
    clearPending();
    documentStartedAt.reset();
    documentBootSource.reset();
    pageVideoId.reset();
}

void PipInPageHopState::asked(std::string videoId, Date now) {
    ++hopsInDocument;
    // pageVideoId moves to the target at once, so asking for the same video again reads as a
    // same-id reload.
    pageVideoId = videoId;
    pendingId = std::move(videoId);
    pendingSince = now;
}

PipInPageHop::Decision PipInPageHopState::decide(std::string_view target, const Facts& facts) const {
    std::optional<double> age;
    if (documentStartedAt) age = facts.now - *documentStartedAt;
    // Both boot sources must be known and equal; if either is missing, the result is
    // bootScriptChanged.
    const bool bootMatches = documentBootSource && facts.bootSource && *documentBootSource == *facts.bootSource;
    // A pending hop counts as a ready page, so a second hop may follow before the first arrives.
    // With no start date, the document is never a watch page.
    return PipInPageHop::decide(PipInPageHop::enabled, facts.isLocal, documentStartedAt && facts.watchPageURL,
                                facts.pageReady || pending(), facts.failureVisible, hopsInDocument, age, bootMatches,
                                pageVideoId == target);
}

}  // namespace telvane
