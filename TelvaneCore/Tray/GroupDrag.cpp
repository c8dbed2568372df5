/*
 * Drives the dragging of panel sections by their header handles through a ReorderDrag, with
 * ChannelGroup's drop rules keeping fixed sections in place. changed begins or continues a drag
 * and sets its hover slot against a stack measured by stack. ended turns the drop into a new group
 * order kept in dropped_. settle clears both once the drop of the same generation settles. During
 * settling, dropped_ is the order on screen, and a drag begun then starts from it.
 */
#include "TelvaneCore/Tray/GroupDrag.h"

#include <algorithm>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Tray/TrayViewport.h"

namespace telvane {

namespace {

// Null when no section carries that id; callers skip such ids.
const MenuSection* sectionOf(const std::vector<MenuSection>& sections, std::string_view id) {
    const auto it = std::find_if(sections.begin(), sections.end(), [&](const MenuSection& s) { return s.id() == id; });
    return it != sections.end() ? &*it : nullptr;
}

std::vector<std::string> idsOf(const std::vector<MenuSection>& sections) {
    std::vector<std::string> ids;
    ids.reserve(sections.size());
    for (const auto& section : sections) ids.push_back(section.id());
    return ids;
}

// How many movable groups stand above `position`: a slot of the full list
// counted among the movable groups, as ChannelGroup's drop rules count.
int movableRank(const std::vector<std::string>& ids, long position) {
    // The position is clamped to the list, so a slot past the end counts every movable group.
    const long end = std::clamp(position, 0L, static_cast<long>(ids.size()));
    return static_cast<int>(std::count_if(ids.begin(), ids.begin() + end,
                                          [](const std::string& id) { return ChannelGroup::isMovableGroup(id); }));
}

// The stack's slot held to the slots the movable groups occupy, so a group
// can reach the last of them but never passes the history section above or
// the idle bucket below.
std::optional<long> heldSlot(const std::vector<std::string>& ids, std::string_view id, long target) {
    // The drop rules give an allowed rank; the loop maps it back to the full-list index of the
    // movable group at that rank, and a rank beyond the movable count gives none.
    const auto rank = ChannelGroup::groupDropIndex(id, movableRank(ids, target), ids);
    if (!rank) return std::nullopt;
    int seen = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (!ChannelGroup::isMovableGroup(ids[i])) continue;
        // Post-increment compares the rank before counting this group.
        if (seen++ == *rank) return static_cast<long>(i);
    }
    return std::nullopt;
}

}  // namespace

bool GroupDrag::canReorder(const std::vector<MenuSection>& sections) {
    return std::count_if(sections.begin(), sections.end(),
                         [](const MenuSection& s) { return ChannelGroup::isMovableGroup(s.id()); }) > 1;
}

ReorderStack GroupDrag::stack(const std::vector<std::string>& ids, const Panel& panel) {
    ReorderStack out{{}, panel.geometry.hairlineBlock};
    out.heights.reserve(ids.size());
    for (const auto& id : ids) {
        double body = 0;
        const MenuSection* section = sectionOf(panel.sections, id);
        // A missing, empty or folded section adds only its header height.
        if (section && !section->rows.empty() && !panel.collapsed.contains(id)) {
            const auto budget = panel.budgets.find(id);
            // A budget wins; the card stack is measured only for a section that has none.
            body = budget != panel.budgets.end() ? budget->second
                                                 : TrayViewport::cardStackHeight(section->rows, panel.geometry);
        }
        out.heights.push_back(panel.geometry.groupHeader + body);
    }
    return out;
}

std::vector<MenuSection> GroupDrag::displayedSections(const std::vector<MenuSection>& sections) const {
    if (!drag_.isActive()) return sections;
    std::vector<MenuSection> out;
    out.reserve(sections.size());
    // Sections follow the drag's key order, and keys with no matching section are left out.
    for (const auto& id : drag_.keys()) {
        if (const MenuSection* section = sectionOf(sections, id)) out.push_back(*section);
    }
    return out;
}

ReorderDrag::Redraw GroupDrag::changed(const std::string& id, double translation, const Panel& panel) {
    auto redraw = ReorderDrag::Redraw::animated;
    // Without two movable sections or a movable id the drag is ignored, yet an animated redraw is
    // still asked for.
    if (!canReorder(panel.sections) || !ChannelGroup::isMovableGroup(id)) return redraw;
    if (drag_.phase() != ReorderDrag::Phase::dragging || drag_.draggingId() != id) {
        // A drag that begins while the last drop settles starts from the
        // sections as they stand on screen; the model may not have them yet.
        if (drag_.phase() == ReorderDrag::Phase::settling) redraw = ReorderDrag::Redraw::instant;
        drag_.begin(redraw == ReorderDrag::Redraw::instant ? dropped_ : idsOf(panel.sections), id);
    }
    if (const auto target = drag_.follow(stack(drag_.keys(), panel), translation)) {
        // A target the drop rules reject keeps the hover on the dragged group's own index.
        drag_.setHover(heldSlot(drag_.keys(), id, *target).value_or(*drag_.draggedIndex()));
    }
    return redraw;
}

std::optional<ReorderDrop> GroupDrag::ended(const Panel& panel) {
    // A release during settling is ignored, so the drop in flight is kept.
    if (drag_.phase() == ReorderDrag::Phase::settling) return std::nullopt;
    const auto& id = drag_.draggingId();
    const bool movable = canReorder(panel.sections) && id && ChannelGroup::isMovableGroup(*id);
    const auto move = movable ? drag_.drop(stack(drag_.keys(), panel)) : std::nullopt;
    if (!move) {
        clear();
        return std::nullopt;
    }
    // The drop's slot is in the full list; it is counted among movable groups as groupOrder
    // expects.
    dropped_ = ChannelGroup::groupOrder(drag_.keys(), *id, movableRank(drag_.keys(), move->to));
    // The generation tags this drop so only its own settle call clears it.
    return ReorderDrop{dropped_, drag_.generation()};
}

bool GroupDrag::settle(int generation) {
    // A settle for another generation leaves the drag and dropped_ untouched.
    if (!drag_.settle(generation)) return false;
    clear();
    return true;
}

void GroupDrag::clear() {
    drag_.clear();
    dropped_.clear();
}

}  // namespace telvane
