// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Onboarding/SubscriptionImportState.h"

#include <QPointer>

#include <utility>

#include "TelvaneCore/Player/PlaybackFailureClassifier.h"

namespace telvane {

SubscriptionImportState::SubscriptionImportState(std::function<void(const ChannelPick&)> followAction,
                                                 std::function<void()> signIn, FetcherMaker makeFetcher,
                                                 SessionCheck sessionCheck, QObject* parent)
    : QObject(parent),
      followAction_(std::move(followAction)),
      signIn_(std::move(signIn)),
      makeFetcher_(std::move(makeFetcher)),
      sessionCheck_(std::move(sessionCheck)) {}

// A running fetch is cancelled, so it never reports into a state that is being destroyed.
SubscriptionImportState::~SubscriptionImportState() { cancel(); }

void SubscriptionImportState::start() {
    if (fetcher_) {
        fetcher_->cancel();
        // The replaced fetcher is cancelled first, so its outcome never arrives, and it is freed
        // on a later turn, as in ended.
        fetcher_.release()->deleteLater();
    }
    // A default phase, no channels and a zero count, so the view shows a fresh read.
    phase_ = {};
    channels_.clear();
    readSoFar_ = 0;
    fetcher_ = makeFetcher_();
    emit changed();
    // With no fetcher, a default Outcome, whose kind is failed, puts the window straight into the
    // failed phase.
    if (!fetcher_) return ended({});
    QPointer<SubscriptionImportState> self(this);
    // The raw pointer keeps start's target fixed even if the fetcher reports at once and ended
    // releases fetcher_ during the call; the object itself lives until its later deletion.
    SubscriptionFetcher* running = fetcher_.get();
    running->start(
        [self](int n) {
            if (!self) return;
            self->readSoFar_ = n;
            emit self->changed();
        },
        [self](SubscriptionFetcher::Outcome outcome) {
            if (self) self->ended(std::move(outcome));
        });
}

void SubscriptionImportState::ended(SubscriptionFetcher::Outcome outcome) {
    // It may be inside its own call: it goes on a later turn.
    if (fetcher_) fetcher_.release()->deleteLater();
    using Kind = SubscriptionFetcher::Outcome::Kind;
    switch (outcome.kind) {
        case Kind::channels:
            channels_ = std::move(outcome.channels);
            phase_ = SubscriptionImportPhase::loaded(outcome.capped, outcome.partial);
            emit changed();
            return;
        case Kind::failed:
            phase_ = {SubscriptionImportPhase::Kind::failed};
            emit changed();
            return;
        case Kind::noWebEngine:
            TelLog::network().notice("subscriptions import: nothing asked, the window says: {}",
                                     PlaybackFailureClassifier::line(PlaybackFailureClassifier::copy(outcome.engine)));
            phase_ = SubscriptionImportPhase::noWebEngine(outcome.engine);
            emit changed();
            return;
        case Kind::signedOut: break;
    }
    // With no way to read the cookie store, a signed-out answer is shown as signed out.
    if (!sessionCheck_) {
        phase_ = {SubscriptionImportPhase::Kind::signedOut};
        emit changed();
        return;
    }
    QPointer<SubscriptionImportState> self(this);
    // Cookies present while the site answered as signed out means the site did not accept the
    // session, which is shown as a separate phase.
    sessionCheck_([self](bool cookiesPresent) {
        TelLog::network().notice("subscriptions import: signed out; cookie jar session {}", cookiesPresent ? 1 : 0);
        // A retry since then shows its own outcome.
        if (!self || self->fetcher_) return;
        self->phase_ = {cookiesPresent ? SubscriptionImportPhase::Kind::sessionNotAccepted
                                       : SubscriptionImportPhase::Kind::signedOut};
        emit self->changed();
    });
}

void SubscriptionImportState::cancel() {
    // With no fetch running, this does nothing; otherwise the fetcher ends without an outcome, so
    // the phase stays as it was.
    if (!fetcher_) return;
    fetcher_->cancel();
    fetcher_.release()->deleteLater();
}

void SubscriptionImportState::signIn() const {
    if (signIn_) signIn_();
}

bool SubscriptionImportState::isFollowed(const ChannelPick& pick, const std::vector<FollowedChannel>& roster) const {
    // A pick counts as followed if it was ticked in this window, or if it matches one of the
    // roster's followed keys.
    return justTicked_.contains(pick.channelId) || pick.isFollowed(ChannelPick::followedKeys(roster));
}

void SubscriptionImportState::add(const ChannelPick& pick) {
    // A second tick of the same channel id stops here. justTicked_ is never cleared, not even by
    // start, so the follow action runs once per channel for the life of this state.
    if (!justTicked_.insert(pick.channelId).second) return;
    emit changed();
    if (followAction_) followAction_(pick);
}

}  // namespace telvane
