/*
 * Turns one posted page message into a typed report. receiveReport first checks the handler name
 * and the frame's origin. dispatchReport then tries the readers in a fixed order, and the first
 * one that recognises the body wins; the failure classifier comes last. handler() maps the
 * payload's variant index through a parallel table, so that table and the variant's alternative
 * order must change together.
 */
#include "TelvaneCore/Player/PipPageReport.h"

#include "TelvaneCore/Player/PageMessageFields.h"
#include "TelvaneCore/Player/PlaybackFailureClassifier.h"
#include "TelvaneCore/Player/PlayerNavigationPolicy.h"
#include "TelvaneCore/Player/PlayerPageScript.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace {

using R = PipPageReport;
using H = PipPageReport::Handler;

// The handler of each payload alternative, in the variant's order.
constexpr std::array<H, std::variant_size_v<R::Payload>> handlerOfAlternative{
    H::hop,        H::hop,        H::hop,        H::menu,       H::decode,     H::decode,   H::decode,   H::decode,
    H::mediaError, H::audio,      H::audio,      H::ready,      H::like,       H::playback, H::played,   H::played,
    H::goLive,     H::goLive,     H::goLive,     H::goLive,     H::position,   H::seek,     H::seek,     H::diagnostic,
    H::diagnostic, H::diagnostic, H::diagnostic, H::diagnostic, H::failure,
};

// An exact match on the text field, so "menu:opened" would not count as "menu:open".
bool isExactly(const Json& body, std::string_view text) { return PageMessageFields::text(body) == text; }

std::optional<R> hopStep(const Json& body, bool hopPending) {
    if (auto hop = PipInPageHop::report(body)) {
        // The hop reader yields Arrived or Refused; visit wraps whichever one it holds as the
        // payload.
        return std::visit([](auto&& value) { return R{value}; }, *hop);
    }
    // Only while a switch is pending do such messages become Stale. That stops the dispatch, so no
    // later reader takes the outgoing video's report as current.
    if (hopPending && PipInPageHop::isDroppedWhilePending(body)) return R{R::Stale{}};
    return std::nullopt;
}

std::optional<R> menuStep(const Json& body) {
    if (isExactly(body, "menu:open")) return R{R::Menu{true}};
    if (isExactly(body, "menu:closed")) return R{R::Menu{false}};
    return std::nullopt;
}

std::optional<R> decodeStep(const Json& body) {
    if (auto stats = YouTubeURL::statsReport(body)) return R{*stats};
    if (auto dropped = YouTubeURL::droppedReport(body)) return R{*dropped};
    // Hardware and Software wrap the same codec type in separate structs so that the variant can
    // tell them apart.
    if (auto hardware = YouTubeURL::hardwareReport(body)) return R{R::Hardware{*hardware}};
    if (auto software = YouTubeURL::softwareReport(body)) return R{R::Software{*software}};
    return std::nullopt;
}

std::optional<R> audioStep(const Json& body) {
    // The exact token is checked before the general audio reader can claim the body.
    if (isExactly(body, "audio:stablevolume:off")) return R{R::StableVolumeOff{}};
    if (auto audio = YouTubeURL::audioReport(body)) return R{*audio};
    return std::nullopt;
}

std::optional<R> playedStep(const Json& body) {
    if (auto played = YouTubeURL::playedReport(body)) return R{R::Played{*played}};
    // Only a settled value of true is taken; false or no value falls through to the later readers
    // and the classifier.
    if (YouTubeURL::settledReport(body) == true) return R{R::Settled{}};
    return std::nullopt;
}

std::optional<R> goLiveStep(const Json& body) {
    if (auto waiting = YouTubeURL::waitingReport(body)) return R{R::Waiting{*waiting}};
    if (auto buffering = YouTubeURL::bufferingReport(body)) return R{R::Buffering{*buffering}};
    if (auto behind = YouTubeURL::liveBehindReport(body)) return R{R::LiveBehind{*behind}};
    if (auto edge = YouTubeURL::liveEdgeReport(body)) return R{R::LiveEdge{*edge}};
    return std::nullopt;
}

std::optional<R> seekStep(const Json& body) {
    if (auto refused = YouTubeURL::seekRefusedReport(body)) return R{*refused};
    if (auto done = YouTubeURL::doneReport(body)) return R{R::Done{*done}};
    return std::nullopt;
}

std::optional<R> diagnosticStep(const Json& body) {
    if (auto restart = YouTubeURL::restartReport(body)) return R{R::Restart{*restart}};
    if (auto change = YouTubeURL::switchReport(body)) return R{*change};
    if (auto finish = YouTubeURL::navFinishReport(body)) return R{*finish};
    // Same rule as Settled: only true yields Adopted.
    if (YouTubeURL::adoptedReport(body) == true) return R{R::Adopted{}};
    if (auto ranged = YouTubeURL::rangedReport(body)) return R{*ranged};
    return std::nullopt;
}

}  // namespace

bool acceptsSiteMessage(const PipMessageFrame& frame) {
    // Only the main frame counts; the navigation policy judges the host.
    return frame.isMainFrame && PlayerNavigationPolicy::isYouTubeHost(frame.originHost);
}

bool acceptsLocalPageMessage(const PipMessageFrame& frame) {
    // The scheme is lowercased before the compare, and the host is not looked at for file pages.
    return frame.isMainFrame && text::lowercased(frame.originScheme) == "file";
}

// The table's size comes from the variant, so surplus entries do not compile, while a missing
// trailing entry value-initialises to hop.
PipPageReport::Handler PipPageReport::handler() const { return handlerOfAlternative[payload.index()]; }

std::optional<PipPageReport> dispatchReport(const Json& body, bool hopPending) {
    // Hop comes first so that Stale catches the outgoing video's messages before any other reader
    // sees them.
    if (auto r = hopStep(body, hopPending)) return r;
    if (auto r = menuStep(body)) return r;
    if (auto r = decodeStep(body)) return r;
    if (auto error = YouTubeURL::mediaErrorReport(body)) return R{*error};
    if (auto r = audioStep(body)) return r;
    if (isExactly(body, "ready")) return R{R::Ready{}};
    if (auto like = YouTubeURL::likeReport(body)) return R{*like};
    if (auto playback = YouTubeURL::playbackReport(body)) return R{*playback};
    if (auto r = playedStep(body)) return r;
    if (auto r = goLiveStep(body)) return r;
    if (auto position = YouTubeURL::positionReport(body)) return R{*position};
    if (auto r = seekStep(body)) return r;
    if (auto r = diagnosticStep(body)) return r;
    // The classifier sees only bodies that no reader took.
    if (auto failure = PlaybackFailureClassifier::classify(body)) return R{*failure};
    return std::nullopt;
}

std::optional<PipPageReport> receiveReport(std::string_view handlerName, const Json& body,
                                           const PipMessageFrame& frame, bool isLocal, bool hopPending) {
    // Messages under other handler names are dropped before any origin check.
    if (handlerName != PlayerPageScript::messageHandlerName) return std::nullopt;
    // With isLocal false, only the site passes: a file frame posting to a site window is refused.
    const bool accepted = (isLocal && acceptsLocalPageMessage(frame)) || acceptsSiteMessage(frame);
    if (!accepted) return std::nullopt;
    return dispatchReport(body, hopPending);
}

}  // namespace telvane
