#pragma once

#include <map>
#include <string>
#include <vector>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// One group of the panel with its rows, in panel order.
struct MenuSection {
    ChannelGroup group;
    std::vector<ChannelStatus> rows;

    const std::string& id() const { return group.id; }

    bool operator==(const MenuSection&) const = default;
};

// The whole panel at one instant. Two models compare without the instant
// they were built for, but with the schedule code (0 on time, 1 late,
// 2 no-show) of every upcoming video, so a stream turning late counts as a
// change while a later build with nothing else new does not.
struct MenuModel {
    StreamPhase overall = StreamPhase::offline;
    std::vector<ChannelStatus> rows;  // outside the history section
    std::vector<MenuSection> sections;
    std::string headline;
    Date scheduleClock;
    // Built before any followed channel was checked, in this run or an
    // earlier one: the rows stand for the roster alone and tell no news.
    bool unchecked = false;

    // Note the order: headline before sections. The schedule codes are worked
    // out here once and not again when the fields change later.
    MenuModel(StreamPhase overall, std::vector<ChannelStatus> rows, std::string headline,
              std::vector<MenuSection> sections, Date scheduleClock);

    // No row anywhere: the panel shows its empty state instead of the list.
    bool sectionsAreEmpty() const;

    bool operator==(const MenuModel& other) const;

private:
    std::map<std::string, int> scheduleKinds_;
};

}  // namespace telvane
