/*
 * Builds the panel model and, at construction, records a schedule code for each upcoming video
 * found in the loose rows and in every section. Equality then compares those codes in place of the
 * clock, so a rebuild only differs when a video's code moves.
 */
#include "TelvaneCore/Tray/MenuModel.h"

#include <algorithm>

#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Model/WaitingRoom.h"

namespace telvane {

namespace {

void addCodes(std::map<std::string, int>& kinds, const std::vector<ChannelStatus>& rows, Date clock) {
    for (const auto& row : rows) {
        for (const auto& s : row.streams) {
            // Only a video with an id, a real scheduled start, no actual start, no publish date
            // and not yet ended by the clock gets a code.
            if (!s.videoId || (s.actualEnd && *s.actualEnd <= clock) || s.actualStart || !s.scheduledStart ||
                s.publishedAt || WaitingRoom::isUndated(s)) {
                continue;
            }
            const double overdue = clock - *s.scheduledStart;
            // Checked from the largest threshold down: overdue past the no-show limit gives 2,
            // past the late limit 1, anything less, including not yet due, gives 0.
            kinds[*s.videoId] = overdue >= upcomingNoShowAfter ? 2 : overdue >= upcomingLateAfter ? 1 : 0;
        }
    }
}

}  // namespace

MenuModel::MenuModel(StreamPhase overall, std::vector<ChannelStatus> rows, std::string headline,
                     std::vector<MenuSection> sections, Date scheduleClock)
    : overall(overall),
      rows(std::move(rows)),
      sections(std::move(sections)),
      headline(std::move(headline)),
      scheduleClock(scheduleClock) {
    // Uses this->rows and not the moved-from parameter.
    addCodes(scheduleKinds_, this->rows, scheduleClock);
    for (const auto& section : this->sections) addCodes(scheduleKinds_, section.rows, scheduleClock);
}

bool MenuModel::sectionsAreEmpty() const {
    return rows.empty() &&
           std::all_of(sections.begin(), sections.end(), [](const MenuSection& s) { return s.rows.empty(); });
}

bool MenuModel::operator==(const MenuModel& other) const {
    // scheduleClock is left out on purpose; the codes stand in for it.
    return overall == other.overall && rows == other.rows && sections == other.sections && headline == other.headline &&
           unchecked == other.unchecked && scheduleKinds_ == other.scheduleKinds_;
}

}  // namespace telvane
