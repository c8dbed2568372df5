/*
 * Decides how a channel's past live starts bear on polling now. Each observed start becomes a
 * weekend-or-weekday hour slot, weighted by its age. The weights of the current hour and its two
 * neighbours are summed against a threshold, giving a standing that pollDelay turns into a slower
 * interval off habit. standing is the entry point; slot, slotWeights and isHabitual are its steps
 * and share only the calendar passed in. A separate check counts no-shows among the newest
 * schedule outcomes.
 */
#include "TelvaneCore/Model/LearnedHabits.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace telvane {

std::optional<LearnedHabits::Slot> LearnedHabits::slot(Date date, const HabitCalendar& calendar) {
    auto weekday = calendar.weekday(date);
    if (!weekday) return std::nullopt;
    // Weekday 1 or 7 counts as weekend; an hour the calendar cannot give falls into hour 0.
    return Slot{*weekday == 1 || *weekday == 7, calendar.hour(date).value_or(0)};
}

std::map<LearnedHabits::Slot, double> LearnedHabits::slotWeights(const std::vector<Date>& observations, Date now,
                                                                 const HabitCalendar& calendar) {
    std::map<Slot, double> weights;
    for (const Date seen : observations) {
        // Weight halves every halfLife (21 days): a start 21 days old adds 0.5, one 42 days old
        // 0.25, exactly the threshold. Future dates are clamped to age 0, so no single start adds
        // more than 1.
        const double age = std::max(0.0, now - seen);
        if (auto s = slot(seen, calendar)) weights[*s] += std::exp2(-age / halfLife);
    }
    return weights;
}

bool LearnedHabits::isHabitual(Date date, const std::map<Slot, double>& weights, const HabitCalendar& calendar) {
    // A set, so a slot reached by more than one of the three hours is summed once.
    std::set<Slot> slots;
    for (int delta : {0, -1, 1}) {
        auto when = delta == 0 ? std::optional<Date>(date) : calendar.addingHours(date, delta);
        if (!when) continue;
        if (auto s = slot(*when, calendar)) slots.insert(*s);
    }
    double sum = 0;
    for (const Slot& s : slots) {
        if (auto it = weights.find(s); it != weights.end()) sum += it->second;
    }
    return sum >= habitThreshold;
}

LearnedHabits::Standing LearnedHabits::standing(const std::vector<Date>& observations, std::optional<Date> lastLive,
                                                Date now, const HabitCalendar& calendar) {
    // Too few starts or a history under 14 days keeps the channel learning, and a last live within
    // 3 hours keeps it recently live, so polling only slows for a settled pattern and a quiet
    // channel.
    if (observations.size() < minObservations) return Standing::learning();
    const Date earliest = *std::min_element(observations.begin(), observations.end());
    if (now - earliest < minHistorySpan) return Standing::learning();
    if (lastLive && now - *lastLive < recentLiveGuard) return Standing::recentlyLive();
    const auto weights = slotWeights(observations, now, calendar);
    if (isHabitual(now, weights, calendar)) return Standing::habitual();
    const auto hourStart = calendar.startOfHour(now);
    if (!hourStart) return Standing::offHabit(std::nullopt);
    // Looks up to 168 hour starts (one week) ahead for the first habitual one; a calendar failure
    // or no hit gives off-habit with no next time.
    for (int i = 1; i <= 168; ++i) {
        auto candidate = calendar.addingHours(*hourStart, i);
        if (!candidate) return Standing::offHabit(std::nullopt);
        if (isHabitual(*candidate, weights, calendar)) return Standing::offHabit(candidate);
    }
    return Standing::offHabit(std::nullopt);
}

bool LearnedHabits::applies(StreamPhase phase, bool hasVideoId, bool alertsEnabled) {
    if (!alertsEnabled) return false;
    switch (phase) {
        case StreamPhase::offline:
        case StreamPhase::ended: return true;
        case StreamPhase::upcoming: return !hasVideoId;
        case StreamPhase::live: return false;
    }
    return false;
}

double LearnedHabits::pollDelay(double baseline, const Standing& standing, Date now, bool isEnabled) {
    // With baseline 60 the cap is 300: a next habitual hour 120 s away gives 120, one 10 s away
    // gives 60, and one beyond 5 min gives 300. A baseline above 300 is never shortened.
    if (!isEnabled || standing.kind != Standing::Kind::offHabit) return baseline;
    const double cap = std::max(baseline, offHabitInterval);
    if (!standing.nextHabitual) return cap;
    return std::min(cap, std::max(baseline, *standing.nextHabitual - now));
}

std::string LearnedHabits::describe(const Standing& standing) {
    const int minutes = static_cast<int>(offHabitInterval / 60);
    switch (standing.kind) {
        case Standing::Kind::offHabit:
            if (!standing.nextHabitual)
                return "off-habit, every " + std::to_string(minutes) + " min (no usual hour left)";
            return "off-habit, every " + std::to_string(minutes) + " min until " +
                   formatISO8601(*standing.nextHabitual);
        case Standing::Kind::learning: return "learning (not enough history, polled as before)";
        case Standing::Kind::recentlyLive: return "recently live (polled as before)";
        case Standing::Kind::habitual: return "usual hours (polled as before)";
    }
    return {};
}

bool LearnedHabits::oftenMissesSchedules(const std::vector<ScheduleOutcome>& outcomes) {
    // Only the newest three outcomes count; with fewer, all are read, so an empty list gives
    // false.
    const auto window = std::min(outcomes.size(), scheduleRecordWindow);
    const auto noShows =
        std::count(outcomes.begin(), outcomes.begin() + static_cast<long>(window), ScheduleOutcome::noShow);
    return static_cast<std::size_t>(noShows) >= noShowsToDistrust;
}

}  // namespace telvane
