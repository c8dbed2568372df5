#include "TelvaneCore/Chat/ChatWatchdog.h"

#include <algorithm>
#include <utility>

namespace telvane {

namespace {

constexpr double reloadMemorySeconds = 3600;

int nextStreak(int streak, bool counts) { return counts ? streak + 1 : 0; }

}  // namespace

ChatWatchdog::Verdict ChatWatchdog::beat(const Beat& b, bool drawerVisible, Date now) {
    ++beats;
    lastSignal_ = now;
    silentReloaded_ = false;
    // Only a running renderer beats.
    answered_ = asked_;
    hung_ = false;
    const bool watched = drawerVisible && !b.pageHidden;
    // A server error shows in the list whether anyone looks or not.
    errStreak_ = nextStreak(errStreak_, b.err && !parked);
    if (!watched || parked) {
        pollStreak_ = 0;
        rafStreak_ = 0;
        followStreak_ = 0;
    } else {
        pollStreak_ = nextStreak(pollStreak_, b.pollAge > pollStallSeconds);
        rafStreak_ = nextStreak(rafStreak_, b.raf == 0);
        const bool scrolledLately = b.scrollAge >= 0 && b.scrollAge < userScrollGraceSeconds;
        followStreak_ = nextStreak(followStreak_, b.showMore && !scrolledLately);
    }
    // The page painted: a later paint stall starts its escalation again.
    if (b.raf > 0) paintStep_ = 0;
    if (errStreak_ >= stallBeats) {
        verdict = Verdict::dead;
    } else if (pollStreak_ >= stallBeats) {
        verdict = Verdict::pollStalled;
    } else if (rafStreak_ >= stallBeats) {
        verdict = Verdict::paintStalled;
    } else if (followStreak_ >= stallBeats) {
        verdict = Verdict::notFollowing;
    } else {
        verdict = Verdict::healthy;
    }
    return verdict;
}

std::optional<ChatWatchdog::Verdict> ChatWatchdog::silence(bool drawerVisible, Date now) {
    // The silence clock starts with the first beat or document.
    if (!lastSignal_) return std::nullopt;
    // Time out of sight does not count.
    if (!drawerVisible || parked) {
        lastSignal_ = now;
        return std::nullopt;
    }
    hung_ = asked_ - answered_ >= hungChecks;
    if (!hung_ && now - *lastSignal_ < silentSeconds) return std::nullopt;
    lastSignal_ = now;
    // The next verdict of a hang waits for questions of its own.
    answered_ = asked_;
    verdict = Verdict::silent;
    return verdict;
}

void ChatWatchdog::documentReplaced(Date now) {
    errStreak_ = 0;
    pollStreak_ = 0;
    rafStreak_ = 0;
    followStreak_ = 0;
    lastSignal_ = now;
    // What the old document left unanswered says nothing of the new one.
    answered_ = asked_;
    hung_ = false;
}

ChatWatchdog::Action ChatWatchdog::action(Verdict v, bool typing, bool drawerVisible, Date now) {
    if (!drawerVisible || parked) return Action::none;
    if (v == Verdict::healthy) return Action::none;
    // Nudges cost the viewer nothing, so they come even while typing.
    if (v == Verdict::paintStalled && paintStep_ == 0) {
        paintStep_ = 1;
        return Action::paintNudge;
    }
    if (v == Verdict::notFollowing) return Action::followNudge;
    // A reload would throw away what the viewer is writing.
    if (typing) return Action::heldForTyping;
    // A reload would go into the hung renderer: it goes instead, at once.
    if (v == Verdict::silent && hung_) return allowReload(now, false) ? Action::rebuild : Action::rationed;
    if (!allowReload(now)) return Action::rationed;
    // Still silent after a reload: the same renderer would take the next one too.
    if (v == Verdict::silent) return std::exchange(silentReloaded_, true) ? Action::rebuild : Action::reload;
    if (v != Verdict::paintStalled) return Action::reload;
    ++paintStep_;
    return paintStep_ > 2 ? Action::rebuild : Action::reload;
}

ChatWatchdog::Action ChatWatchdog::processDied(bool drawerVisible, Date now) {
    // A parked chat still feeds the chat plugin.
    if (drawerVisible || parked) return allowReload(now) ? Action::reload : Action::rationed;
    reloadWhenSeen_ = true;
    return Action::none;
}

ChatWatchdog::Action ChatWatchdog::becameVisible(Date now) {
    if (!reloadWhenSeen_) return Action::none;
    reloadWhenSeen_ = false;
    return allowReload(now) ? Action::reload : Action::rationed;
}

bool ChatWatchdog::allowReload(Date now, bool keepGap) {
    std::erase_if(reloads_, [&](Date at) { return now - at >= reloadMemorySeconds; });
    if (!reloads_.empty()) {
        if (keepGap && now - reloads_.back() < minReloadGapSeconds) return false;
        if (reloads_.size() >= maxReloadsPerHour) return false;
    }
    reloads_.push_back(now);
    return true;
}

}  // namespace telvane
