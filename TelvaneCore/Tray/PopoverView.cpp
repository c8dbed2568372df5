/*
 * Derives the panel's per-redraw values: whether the promotional area folds, its height, the
 * section budgets and the fitted panel height. It also manages the accordion's folded sections and
 * whether and how the countdown clock runs. The heights chain: overflows measures with the full
 * banner taken off the screen, and promoHeight follows from that. Budgets and the fitted height
 * then measure with that promo height taken off.
 */
#include "TelvaneCore/Tray/PopoverView.h"

#include <algorithm>

#include "TelvaneCore/Model/BadgeCadence.h"
#include "TelvaneCore/Model/DailyUpload.h"
#include "TelvaneCore/Tray/GroupAccordion.h"

namespace telvane::PopoverView {

namespace {

const TrayGeometry& geometryOf(const Inputs& in) { return TrayGeometry::of(in.layout); }

TrayViewport::Inputs lowered(const Inputs& in, double by) {
    TrayViewport::Inputs out = in.viewport;
    out.screenHeight -= by;
    return out;
}

// Only upcoming rows that are not daily upload rows count down.
bool countsDown(const ChannelStatus& row) {
    return row.phase == StreamPhase::upcoming && !DailyUpload::isUploadRow(row.snapshot);
}

// The menu's loose rows first, then every section's.
template <class Visit>
bool anyRow(const MenuModel& menu, Visit visit) {
    // Stops at the first visit that returns true; badgeCadence's visitor always returns false so
    // that every row is walked.
    for (const auto& row : menu.rows) {
        if (visit(row)) return true;
    }
    for (const auto& section : menu.sections) {
        for (const auto& row : section.rows) {
            if (visit(row)) return true;
        }
    }
    return false;
}

}  // namespace

bool overflows(const MenuModel& menu, const Inputs& in) {
    // A banner the user folded stays a strip even when the panel is empty; a revealed strip never
    // folds.
    if (in.promoCollapsed) return true;
    if (menu.sectionsAreEmpty() || in.promoRevealed) return false;
    // The test assumes the full banner is shown, so it asks whether the sections fit beside it.
    return TrayViewport::overflows(menu.sections, lowered(in, promoBanner), geometryOf(in));
}

double promoHeight(const MenuModel& menu, const Inputs& in) {
    if (!in.hasPromoSlides) return 0;
    return overflows(menu, in) ? promoStrip : promoBanner;
}

std::map<std::string, double> sectionBudgets(const MenuModel& menu, const Inputs& in) {
    return TrayViewport::bodyBudgets(menu.sections, lowered(in, promoHeight(menu, in)), geometryOf(in));
}

double bodyBudget(const std::map<std::string, double>& budgets, const std::string& id, const TrayGeometry& geometry) {
    const auto found = budgets.find(id);
    return found == budgets.end() ? geometry.groupCap() : found->second;
}

double fittedPanelHeight(const MenuModel& menu, const Inputs& in) {
    const double promo = promoHeight(menu, in);
    const TrayGeometry& g = geometryOf(in);
    const double fitted = menu.sectionsAreEmpty()
                              ? TrayViewport::emptyTrayHeight(in.viewport.adding, in.viewport.warning, g) + promo
                              : TrayViewport::fittedHeight(menu.sections, lowered(in, promo), g) + promo;
    // Without the add bar open and search results showing, the fitted height stands.
    if (!in.viewport.adding || in.searchResults <= 0) return fitted;
    // The search box floats over what stands above the add bar; a panel too
    // short to hold it there grows, so it covers neither the bar nor the top.
    const double shown = std::max(fitted, in.leastHeight);
    // Example: fitted 300, leastHeight 400, promo 24, bar, rules and footer 80 give above = 296. A
    // box of 320 plus the gap of 4 is 28 short, so the result is 428; a box that fits returns
    // fitted, not shown.
    const double above = shown - promo - (g.addBar + g.chromeRules + g.footer);
    const double missing = in.searchResults + searchResultsGap - above;
    return missing > 0 ? shown + missing : fitted;
}

// The hairline block minus its 1-point line, split evenly: a block of 9 gives 4.
double separatorPad(const TrayGeometry& geometry) { return (geometry.hairlineBlock - 1) / 2; }

Collapse seedCollapse(const MenuModel& menu, const Collapse& current) {
    if (menu.sections.empty()) return current;
    // Once a menu with checked rows arrives, seeded becomes true and stays true.
    return {GroupAccordion::collapsedIDs(GroupAccordion::sections(menu.sections), current.collapsed, current.seeded),
            current.seeded || !menu.unchecked};
}

std::set<std::string> toggleSection(const std::string& id, const std::vector<MenuSection>& sections,
                                    const std::set<std::string>& collapsed) {
    std::set<std::string> out = collapsed;
    for (const auto& section : sections) {
        // A click on an empty section only adds it to the folded set and never opens it.
        if (section.id() == id && section.rows.empty()) {
            out.insert(id);
            return out;
        }
    }
    // An open section is folded. A folded one is opened through GroupAccordion, which gets every
    // section id.
    if (!collapsed.contains(id)) {
        out.insert(id);
        return out;
    }
    std::vector<std::string> ids;
    ids.reserve(sections.size());
    for (const auto& section : sections) ids.push_back(section.id());
    return GroupAccordion::collapsedIDsAfterOpening(id, ids);
}

bool hasScheduledRows(const MenuModel& menu) { return anyRow(menu, countsDown); }

double badgeCadence(const MenuModel& menu, Date now) {
    std::vector<Date> starts;
    anyRow(menu, [&](const ChannelStatus& row) {
        // Only countdown rows that have a scheduled start feed the cadence.
        if (countsDown(row) && row.snapshot.scheduledStart) starts.push_back(*row.snapshot.scheduledStart);
        return false;
    });
    return BadgeCadence::secondsUntilChange(starts, now);
}

bool clockNeeded(bool trayVisible, bool reordering, const MenuModel& menu) {
    return trayVisible && !reordering && hasScheduledRows(menu);
}

ClockStep syncClock(bool timerRunning, bool needed) {
    // A running timer is restarted while still needed so that a changed cadence applies at once.
    if (timerRunning) return needed ? ClockStep::restart : ClockStep::stop;
    return needed ? ClockStep::start : ClockStep::none;
}

}  // namespace telvane::PopoverView
