#pragma once

#include <set>
#include <string>
#include <vector>

#include "TelvaneCore/Tray/MenuModel.h"

namespace telvane {

// Which panel sections are folded shut. After every model change at most one
// section with live or upcoming rows is open; empty ones are always folded.
namespace GroupAccordion {

struct Section {
    std::string id;
    bool isEmpty = false;
    bool hasLiveOrUpcoming = false;

    bool operator==(const Section&) const = default;
};

std::vector<Section> sections(const std::vector<MenuSection>& menuSections);

// Opening one section folds every other one.
std::set<std::string> collapsedIDsAfterOpening(const std::string& id, const std::vector<std::string>& sectionIDs);

// The folded set for a new model; unseeded, it starts from all folded with
// the first live-or-upcoming section (else the first with rows) open.
std::set<std::string> collapsedIDs(const std::vector<Section>& sections,
                                   const std::set<std::string>& currentlyCollapsed, bool seeded);

}  // namespace GroupAccordion

}  // namespace telvane
