/*
 * Decides which panel sections are folded. sections reduces each menu section to an empty flag and
 * an active flag, and collapsedIDs builds the folded set from these. It keeps the current set when
 * seeded, else opens a single section; then it folds every empty section and leaves open at most
 * the first active section that is still open.
 */
#include "TelvaneCore/Tray/GroupAccordion.h"

#include <algorithm>

namespace telvane::GroupAccordion {

std::vector<Section> sections(const std::vector<MenuSection>& menuSections) {
    std::vector<Section> out;
    out.reserve(menuSections.size());
    for (const auto& section : menuSections) {
        const bool active = std::any_of(section.rows.begin(), section.rows.end(), [](const ChannelStatus& row) {
            // Only live and upcoming rows make a section active.
            return row.phase == StreamPhase::live || row.phase == StreamPhase::upcoming;
        });
        out.push_back({section.id(), section.rows.empty(), active});
    }
    return out;
}

std::set<std::string> collapsedIDsAfterOpening(const std::string& id, const std::vector<std::string>& sectionIDs) {
    std::set<std::string> out(sectionIDs.begin(), sectionIDs.end());
    out.erase(id);
    return out;
}

std::set<std::string> collapsedIDs(const std::vector<Section>& sections,
                                   const std::set<std::string>& currentlyCollapsed, bool seeded) {
    // With no sections the current set comes back unchanged.
    if (sections.empty()) return currentlyCollapsed;
    std::set<std::string> out;
    if (seeded) {
        out = currentlyCollapsed;
    } else {
        for (const auto& s : sections) out.insert(s.id);
        auto opened =
            std::find_if(sections.begin(), sections.end(), [](const Section& s) { return s.hasLiveOrUpcoming; });
        if (opened == sections.end()) {
            opened = std::find_if(sections.begin(), sections.end(), [](const Section& s) { return !s.isEmpty; });
        }
        // When every section is empty nothing is opened, and all of them stay folded.
        if (opened != sections.end()) out.erase(opened->id);
    }
    for (const auto& s : sections) {
        if (s.isEmpty) out.insert(s.id);
    }
    // Among open active sections the first stays open and later ones fold: with A and B both
    // active and open, B is folded.
    bool firstOpenActive = true;
    for (const auto& s : sections) {
        if (!s.hasLiveOrUpcoming || out.contains(s.id)) continue;
        if (!firstOpenActive) out.insert(s.id);
        firstOpenActive = false;
    }
    return out;
}

}  // namespace telvane::GroupAccordion
