/*
 * Produces the tray's short texts: the headline, banner titles, per-row status lines and a
 * plain-text rendering of a whole model. The headline pass sorts rows into confirmed live,
 * unconfirmed live, uploads and scheduled; leadText picks one lead phrase by priority and compact
 * appends counts. Lateness comes from ScheduleState at the given time.
 */
#include "TelvaneCore/Tray/MenuTexts.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "TelvaneCore/Model/CountdownPhrase.h"
#include "TelvaneCore/Model/ScheduleState.h"

namespace telvane {

namespace {

bool isNoShow(const ChannelStatus& row, Date now) {
    const auto state = ScheduleState::of(row.snapshot, now);
    return state && state->isNoShow();
}

std::string leadText(const std::vector<const ChannelStatus*>& live, std::size_t unconfirmed,
                     const std::vector<const ChannelStatus*>& scheduled, Date now) {
    // Priority: two or more live give a count, one gives its name, then the first scheduled row,
    // then the checking text while a live row is unconfirmed, else quiet.
    if (live.size() >= 2) return fmt::format("{} live now", live.size());
    if (live.size() == 1) return live.front()->channel.displayName() + " is LIVE";
    if (!scheduled.empty()) {
        const ChannelStatus& first = *scheduled.front();
        const auto state = ScheduleState::of(first.snapshot, now);
        // The sort puts no-shows last and undated rows after dated ones, so this is the earliest
        // dated stream that is not a no-show, if there is one.
        if (state && state->isLate()) return first.channel.displayName() + " " + latePhrase(state->overdue);
        if (first.snapshot.scheduledStart) {
            return first.channel.displayName() + " " + countdownPhrase(*first.snapshot.scheduledStart, now);
        }
        // The front row has neither a late state nor a start time, so only the count is shown.
        return fmt::format("{} scheduled", scheduled.size());
    }
    if (unconfirmed > 0) return std::string(checkingHeadline);
    return std::string(quietHeadline);
}

std::string upcomingDetail(const ChannelStatus& row, Date now) {
    const auto state = ScheduleState::of(row.snapshot, now);
    // No-show is tested first so it gets the suffix; a late state gets the bare overdue phrase.
    if (state && state->isNoShow()) return latePhrase(state->overdue) + " (probable no-show)";
    if (state && state->isLate()) return latePhrase(state->overdue);
    if (row.snapshot.scheduledStart) return countdownPhrase(*row.snapshot.scheduledStart, now);
    return "scheduled";
}

std::string detail(const ChannelStatus& row, Date now) {
    switch (row.phase) {
        case StreamPhase::offline: return "offline";
        case StreamPhase::ended: return "ended";
        case StreamPhase::live: return row.confirmed ? "LIVE" : "LIVE (unconfirmed)";
        case StreamPhase::upcoming: return upcomingDetail(row, now);
    }
    return "offline";
}

}  // namespace

std::string TrayHeadline::compact(const std::vector<ChannelStatus>& rows, Date now) {
    std::vector<const ChannelStatus*> live, scheduled;
    std::size_t unconfirmed = 0, uploads = 0;
    for (const auto& row : rows) {
        if (row.phase == StreamPhase::live) {
            if (row.confirmed) {
                live.push_back(&row);
            } else {
                ++unconfirmed;
            }
        } else if (row.phase == StreamPhase::upcoming) {
            // An upcoming row with a publish date counts as a new upload, not a scheduled stream.
            if (row.snapshot.publishedAt) {
                ++uploads;
            } else {
                scheduled.push_back(&row);
            }
        }
    }
    std::stable_sort(scheduled.begin(), scheduled.end(), [now](const ChannelStatus* a, const ChannelStatus* b) {
        const bool na = isNoShow(*a, now), nb = isNoShow(*b, now);
        if (na != nb) return nb;
        return a->snapshot.scheduledStart.value_or(Date::distantFuture()) <
               b->snapshot.scheduledStart.value_or(Date::distantFuture());
    });

    std::vector<std::string> pieces;
    std::string lead = leadText(live, unconfirmed, scheduled, now);
    // The quiet text is dropped here, so with no live or scheduled rows and one upload the
    // headline is just "1 new vid".
    if (lead != quietHeadline) pieces.push_back(std::move(lead));
    if (uploads == 1) pieces.emplace_back("1 new vid");
    if (uploads >= 2) pieces.push_back(fmt::format("{} new vids", uploads));
    // Added only beside live rows, since otherwise the lead already names the first scheduled
    // stream; e.g. 2 live and 3 scheduled give "2 live now · 3 scheduled".
    if (!live.empty() && !scheduled.empty()) pieces.push_back(fmt::format("{} scheduled", scheduled.size()));
    if (pieces.empty()) return std::string(quietHeadline);
    return fmt::format("{}", fmt::join(pieces, " \u00B7 "));
}

std::string upcomingBannerTitle(const ChannelStatus& row, Date now) {
    const std::string name = row.channel.displayName();
    if (!row.snapshot.scheduledStart) return name + " scheduled";
    const std::string phrase = countdownPhrase(*row.snapshot.scheduledStart, now);
    // This phrase is used without "goes live" in front of it.
    if (phrase == "starting soon") return name + " starting soon";
    return name + " goes live " + phrase;
}

std::string statusLine(const ChannelStatus& row, Date now) {
    const std::string shownHandle = row.channel.displayHandle();
    // The channel name stands in for a missing title, and "-" for a missing watch URL.
    const std::string title = row.snapshot.title ? *row.snapshot.title : row.channel.displayName();
    const std::string url = row.watchURL.value_or("-");
    return fmt::format("{} | {} | {} | {} | {}", shownHandle, textOf(row.phase), title, url, detail(row, now));
}

std::string renderMenuModel(const MenuModel& model, Date now) {
    std::vector<std::string> lines{"TELVANE menu", fmt::format("overall: {}", textOf(model.overall)),
                                   "headline: " + model.headline};
    // Sections win: the flat rows print only when there are no sections, and "(no channels)" only
    // when both are empty.
    if (!model.sections.empty()) {
        for (const auto& section : model.sections) {
            lines.push_back("[" + section.group.label + "]");
            if (section.rows.empty()) lines.emplace_back("  (empty)");
            for (const auto& row : section.rows) {
                std::string line = "- " + statusLine(row, now);
                const std::size_t live = row.liveStreamCount(now);
                // A channel with two or more streams live at this time gets a suffix such as "
                // x2".
                if (live >= 2) line += fmt::format(" x{}", live);
                lines.push_back(std::move(line));
            }
        }
    } else if (model.rows.empty()) {
        lines.emplace_back("(no channels)");
    } else {
        for (const auto& row : model.rows) lines.push_back("- " + statusLine(row, now));
    }
    return fmt::format("{}", fmt::join(lines, "\n"));
}

}  // namespace telvane
