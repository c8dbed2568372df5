#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Onboarding/SubscriptionImportPhase.h"
#include "TelvaneCore/Roster/ChannelPick.h"
#include "TelvaneUI/Onboarding/SubscriptionFetcher.h"

namespace telvane {

// One import window's state: it owns the running fetch, keeps what came
// back, and remembers the channels ticked in this window (also through a
// retry), handing each to the follow action once.
class SubscriptionImportState : public QObject {
    Q_OBJECT

public:
    using FetcherMaker = std::function<std::unique_ptr<SubscriptionFetcher>()>;
    // Reads the shared cookie store and answers whether the site's sign-in
    // cookies are in it.
    using SessionCheck = std::function<void(std::function<void(bool)>)>;

    SubscriptionImportState(std::function<void(const ChannelPick&)> followAction, std::function<void()> signIn,
                            FetcherMaker makeFetcher, SessionCheck sessionCheck, QObject* parent = nullptr);
    ~SubscriptionImportState() override;

    const SubscriptionImportPhase& phase() const { return phase_; }
    const std::vector<ChannelPick>& channels() const { return channels_; }
    int readSoFar() const { return readSoFar_; }
    const std::set<std::string>& justTicked() const { return justTicked_; }
    SubscriptionFetcher* fetcher() const { return fetcher_.get(); }

    // Starts a fetch, replacing a running one (whose outcome never shows).
    void start();
    // The window closes: the fetch ends without a word.
    void cancel();
    void signIn() const;

    bool isFollowed(const ChannelPick& pick, const std::vector<FollowedChannel>& roster) const;
    // A tick: the channel is followed once, however often it is ticked.
    void add(const ChannelPick& pick);

signals:
    void changed();

private:
    void ended(SubscriptionFetcher::Outcome outcome);

    SubscriptionImportPhase phase_;
    std::vector<ChannelPick> channels_;
    int readSoFar_ = 0;
    std::set<std::string> justTicked_;
    std::function<void(const ChannelPick&)> followAction_;
    std::function<void()> signIn_;
    FetcherMaker makeFetcher_;
    SessionCheck sessionCheck_;
    std::unique_ptr<SubscriptionFetcher> fetcher_;
};

}  // namespace telvane
