#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Tray/MenuModel.h"
#include "TelvaneCore/Tray/ReorderDrag.h"
#include "TelvaneCore/Tray/ReorderStack.h"
#include "TelvaneCore/Tray/TrayGeometry.h"

namespace telvane {

// The card drag of one group section: a card is dragged by its grip and
// dropped into a new place among the section's cards. The drop's order goes
// to AppModel.setOrder with the section's group id.
class CardDrag {
public:
    // Only a live-streams group outside the idle bucket keeps an order of
    // the user's; other sections sort their cards themselves.
    static bool accepts(const ChannelGroup& group);
    // Each card at its own height, the card gap between them.
    static ReorderStack stack(const std::vector<ChannelStatus>& rows, const TrayGeometry& geometry);

    const ReorderDrag& drag() const { return drag_; }
    // The section's rows, except while a drag is under way: then the rows it
    // began with, so a model update does not move the cards under the pointer.
    const std::vector<ChannelStatus>& shownRows(const std::vector<ChannelStatus>& sectionRows) const;
    bool isDragging(std::string_view key) const { return drag_.draggingId() == key; }
    double cardOffset(long index, std::string_view key) const { return drag_.offset(index, key); }

    // The grip of the card with `key` moved by `translation` points.
    ReorderDrag::Redraw changed(const MenuSection& section, const std::string& key, double translation,
                                const TrayGeometry& geometry);
    // The grip was released: the order to save, none when nothing is to be
    // saved. `scheduleClock` is the menu model's.
    std::optional<ReorderDrop> ended(const MenuSection& section, Date scheduleClock, const TrayGeometry& geometry);
    // The settle step of the drop of `generation`; true when it cleared.
    bool settle(int generation);

private:
    void clear();

    ReorderDrag drag_;
    std::vector<ChannelStatus> order_;
    std::vector<ChannelStatus> dropped_;  // as shown while the drop settles
};

}  // namespace telvane
