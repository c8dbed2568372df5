#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Tray/Appearance.h"
#include "TelvaneCore/Tray/MenuModel.h"
#include "TelvaneCore/Tray/TrayGeometry.h"
#include "TelvaneCore/Tray/TrayViewport.h"

namespace telvane {

// The panel's root: what it derives on every redraw from the model and its
// own view state. Nothing here is stored; the view calls these and lays the
// results out.
namespace PopoverView {

inline constexpr double promoBanner = 100;
inline constexpr double promoStrip = 24;

// What the heights depend on besides the menu.
struct Inputs {
    TrayLayout layout = TrayLayouts::defaultLayout;
    // The panel screen's full height; the promotional part is taken off here.
    TrayViewport::Inputs viewport;
    bool hasPromoSlides = false;
    bool promoCollapsed = false;  // the user folded the banner
    bool promoRevealed = false;   // the user unfolded a strip folded for want of room
    // The channel search's box floating above the open add bar (0 while it
    // shows nothing), and the window's least height, which the panel fills.
    double searchResults = 0;
    double leastHeight = 0;
};

// The search box's distance from the add bar below it.
inline constexpr double searchResultsGap = 4;

// Whether the promotional area shows only its strip. An empty panel never
// folds it on its own.
bool overflows(const MenuModel& menu, const Inputs& in);
// 0 without slides, the strip when folded, else the banner.
double promoHeight(const MenuModel& menu, const Inputs& in);
// Card-area height per open section, by group id.
std::map<std::string, double> sectionBudgets(const MenuModel& menu, const Inputs& in);
// A section missing from the budgets gets four cards and three gaps.
double bodyBudget(const std::map<std::string, double>& budgets, const std::string& id, const TrayGeometry& geometry);
double fittedPanelHeight(const MenuModel& menu, const Inputs& in);
// Room above and below a separator between sections.
double separatorPad(const TrayGeometry& geometry);

// The folded sections and whether they were ever seeded.
struct Collapse {
    std::set<std::string> collapsed;
    bool seeded = false;

    bool operator==(const Collapse&) const = default;
};

// Run when the panel appears and on every menu change; a menu without
// sections leaves everything as it is. The first seeding that counts is that
// of the first menu with checked rows: an unchecked menu folds and opens its
// sections but leaves them unseeded.
Collapse seedCollapse(const MenuModel& menu, const Collapse& current);
// A header click. Opening folds every other section; an empty section never
// opens.
std::set<std::string> toggleSection(const std::string& id, const std::vector<MenuSection>& sections,
                                    const std::set<std::string>& collapsed);

// Some row outside the upload rows counts down to a start.
bool hasScheduledRows(const MenuModel& menu);
// Seconds until the next countdown text on the panel changes.
double badgeCadence(const MenuModel& menu, Date now);

// The panel clock ticks only while the panel shows, nothing is dragged and
// something counts down.
bool clockNeeded(bool trayVisible, bool reordering, const MenuModel& menu);

enum class ClockStep {
    none,
    stop,
    start,    // set the clock's now to the current time, then schedule
    restart,  // stop and schedule, so a new cadence applies at once
};
ClockStep syncClock(bool timerRunning, bool needed);

// ---- The add-channel bar (PopoverView+AddBar.cpp) ----

// The groups a new channel may join: the normalised list without the idle
// and today buckets.
std::vector<ChannelGroup> addableGroups(const std::vector<ChannelGroup>& groups);
// The first addable group whose mode the text's address hints at, else `current`.
std::string suggestedGroup(std::string_view text, const std::string& current, const std::vector<ChannelGroup>& groups);
// `current` while an addable group has it, else the first addable group.
std::string addTargetGroupId(const std::string& current, const std::vector<ChannelGroup>& groups);
// The label the group picker shows.
std::string groupOrLive(const std::string& id, const std::vector<ChannelGroup>& groups);
// Return and "Add channel" hand the text over unless only a search can resolve it.
bool addsAsTyped(std::string_view text);

// What "Paste" does with the clipboard's text: none when nothing but blanks.
struct Paste {
    std::string text;   // trimmed, into the field
    bool adds = false;  // names a channel: added at once
};
std::optional<Paste> paste(std::string_view clipboard);

}  // namespace PopoverView

}  // namespace telvane
