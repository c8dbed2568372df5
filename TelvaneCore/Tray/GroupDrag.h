#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Tray/MenuModel.h"
#include "TelvaneCore/Tray/ReorderDrag.h"
#include "TelvaneCore/Tray/ReorderStack.h"
#include "TelvaneCore/Tray/TrayGeometry.h"

namespace telvane {

// The group drag of the panel: a section is dragged by its header's handle
// and dropped into a new place among the movable groups. The history section
// and the idle bucket keep their places. The drop's order goes to
// AppModel.setGroupOrder.
class GroupDrag {
public:
    // The panel's values the group stack is measured from, for one call.
    struct Panel {
        const std::vector<MenuSection>& sections;
        const std::set<std::string>& collapsed;
        const std::map<std::string, double>& budgets;  // TrayViewport::bodyBudgets
        const TrayGeometry& geometry;
    };

    // More than one section holds a movable group.
    static bool canReorder(const std::vector<MenuSection>& sections);
    // Each section at its header height, plus its budget (else its card
    // stack) when open; the hairline block between sections.
    static ReorderStack stack(const std::vector<std::string>& ids, const Panel& panel);

    const ReorderDrag& drag() const { return drag_; }
    // The sections in the drag's order while it is under way.
    std::vector<MenuSection> displayedSections(const std::vector<MenuSection>& sections) const;
    bool isDragging(std::string_view id) const { return drag_.draggingId() == id; }
    double groupOffset(long index, std::string_view id) const { return drag_.offset(index, id); }

    // The handle of group `id` moved by `translation` points.
    ReorderDrag::Redraw changed(const std::string& id, double translation, const Panel& panel);
    // The handle was released: the group order to save, or none.
    std::optional<ReorderDrop> ended(const Panel& panel);
    // The settle step of the drop of `generation`; true when it cleared.
    bool settle(int generation);

private:
    void clear();

    ReorderDrag drag_;
    std::vector<std::string> dropped_;  // as shown while the drop settles
};

}  // namespace telvane
