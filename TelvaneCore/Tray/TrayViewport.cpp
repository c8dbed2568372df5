/*
 * Sizes the panel as chrome (the fixed rows, rules and headers) plus the card stacks of open
 * sections, capped by maxTrayHeight. bodyBudgets splits the space left after chrome among open
 * sections. fittedHeight adds those budgets to chrome, and overflows compares the full unclipped
 * height with the cap. Sections that are empty or folded still count toward chrome, but not as
 * open.
 */
#include "TelvaneCore/Tray/TrayViewport.h"

#include <algorithm>

namespace telvane::TrayViewport {

namespace {

std::vector<const MenuSection*> openSections(const std::vector<MenuSection>& sections,
                                             const std::set<std::string>& collapsed) {
    std::vector<const MenuSection*> out;
    for (const auto& section : sections) {
        // Returns pointers into sections, so the sections must outlive the result.
        if (!section.rows.empty() && !collapsed.contains(section.id())) out.push_back(&section);
    }
    return out;
}

double chromeOf(const std::vector<MenuSection>& sections, std::size_t open, const Inputs& layout,
                const TrayGeometry& geometry) {
    return chromeHeight(static_cast<int>(sections.size()), static_cast<int>(open), layout.adding, layout.addingGroup,
                        layout.warning, geometry);
}

double totalStack(const std::vector<const MenuSection*>& open, const TrayGeometry& geometry) {
    double total = 0;
    for (const auto* section : open) total += cardStackHeight(section->rows, geometry);
    return total;
}

}  // namespace

double cardHeight(const ChannelStatus& row, const TrayGeometry& geometry) { return geometry.cardHeight(row); }

double cardStackHeight(const std::vector<ChannelStatus>& rows, const TrayGeometry& geometry) {
    if (rows.empty()) return 0;
    // n cards have n − 1 gaps. In classic, an offline card and a live card give 44 + 96 + 8 = 148.
    double sum = geometry.cardGap * static_cast<double>(rows.size() - 1);
    for (const auto& row : rows) sum += cardHeight(row, geometry);
    return sum;
}

// A 900-point screen gives 852. Screens below 288 points get the 240 floor.
double maxTrayHeight(double screenHeight) { return std::max(screenHeight - 48, 240.0); }

int openSectionCount(const std::vector<MenuSection>& sections, const std::set<std::string>& collapsed) {
    return static_cast<int>(openSections(sections, collapsed).size());
}

double chromeHeight(int sectionCount, std::optional<int> openSections, bool adding, bool addingGroup, bool warning,
                    const TrayGeometry& g) {
    const int n = std::max(sectionCount, 0);
    // A missing open count means every section is open. The count is kept within 0…n.
    const int k = std::clamp(openSections.value_or(n), 0, n);
    // There is one hairline between sections plus one above the add-group row, a header less one
    // gap per section, and one gap per open section. In classic, two sections with one open and no
    // flags give 1 + 50 + 6 + 8 + 11 + 11 + 40 + 8 + 22 = 157.
    return g.chromeRules + g.footer + g.listTop + g.listBottom + g.hairlineBlock * std::max(n - 1, 0) +
           g.hairlineBlock + (g.groupHeader - g.cardGap) * n + g.cardGap * k +
           (addingGroup ? g.addGroupOpen : g.addGroupRow) + (adding ? g.addBar : 0) + (warning ? warningBanner : 0);
}

double emptyTrayHeight(bool adding, bool warning, const TrayGeometry& g) {
    // With no list there are no headers, hairlines or list padding; emptyListHeight stands in for
    // them.
    return (adding ? g.addBar : 0) + (warning ? warningBanner : 0) + g.chromeRules + g.footer + emptyListHeight;
}

double allocatedStackHeight(const std::vector<ChannelStatus>& rows, double budget, const TrayGeometry& geometry) {
    if (rows.empty()) return 0;
    if (budget >= cardStackHeight(rows, geometry)) return cardStackHeight(rows, geometry);
    double used = cardHeight(rows.front(), geometry);
    // When not even the first card fits, the budget itself is returned, cutting that card, or zero
    // if the budget is negative.
    if (budget < used) return std::max(budget, 0.0);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const double next = used + geometry.cardGap + cardHeight(rows[i], geometry);
        // Stops at the first card that does not fit, even if a later, smaller one would. In
        // classic with a budget of 150 and two live cards, 96 + 8 + 96 = 200, so the result is 96.
        if (next > budget) break;
        used = next;
    }
    return used;
}

std::map<std::string, double> bodyBudgets(const std::vector<MenuSection>& sections, const Inputs& layout,
                                          const TrayGeometry& geometry) {
    const auto open = openSections(sections, layout.collapsed);
    std::map<std::string, double> budgets;
    if (open.empty()) return budgets;
    // The space after chrome, never below zero.
    const double available =
        std::max(maxTrayHeight(layout.screenHeight) - chromeOf(sections, open.size(), layout, geometry), 0.0);
    const double total = totalStack(open, geometry);
    if (total <= available) {
        for (const auto* section : open) budgets[section->id()] = cardStackHeight(section->rows, geometry);
        return budgets;
    }
    if (open.size() == 1) {
        budgets[open.front()->id()] = allocatedStackHeight(open.front()->rows, available, geometry);
        return budgets;
    }
    double remaining = available;
    for (std::size_t i = 0; i < open.size(); ++i) {
        const auto& rows = open[i]->rows;
        const double stack = cardStackHeight(rows, geometry);
        // Each section but the last gets the available space in proportion to its stack, and the
        // last gets whatever remains. With 400 available and stacks of 300 and 200, the first gets
        // a share of 240.
        double share = i + 1 == open.size() ? remaining : available * (stack / std::max(total, 1.0));
        share = std::clamp(share, 0.0, remaining);
        // A stack smaller than its share takes only its own height, which leaves more in remaining
        // for the last section.
        const double got = stack <= share ? stack : allocatedStackHeight(rows, share, geometry);
        budgets[open[i]->id()] = got;
        remaining = std::max(remaining - got, 0.0);
    }
    return budgets;
}

bool overflows(const std::vector<MenuSection>& sections, const Inputs& layout, const TrayGeometry& geometry) {
    const auto open = openSections(sections, layout.collapsed);
    return chromeOf(sections, open.size(), layout, geometry) + totalStack(open, geometry) >
           maxTrayHeight(layout.screenHeight);
}

double fittedHeight(const std::vector<MenuSection>& sections, const Inputs& layout, const TrayGeometry& geometry) {
    const auto open = openSections(sections, layout.collapsed);
    double height = chromeOf(sections, open.size(), layout, geometry);
    for (const auto& [id, budget] : bodyBudgets(sections, layout, geometry)) height += budget;
    return std::min(height, maxTrayHeight(layout.screenHeight));
}

bool isOnScreen(long index, const std::vector<ChannelStatus>& rows, double offset, double cap,
                const TrayGeometry& geometry) {
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return false;
    const auto at = static_cast<std::size_t>(index);
    double top = 0;
    for (std::size_t i = 0; i < at; ++i) top += cardHeight(rows[i], geometry) + geometry.cardGap;
    const double bottom = top + cardHeight(rows[at], geometry);
    // The card counts as visible when it touches the window widened by one gap above and below.
    return bottom >= offset - geometry.cardGap && top <= offset + cap + geometry.cardGap;
}

}  // namespace telvane::TrayViewport
