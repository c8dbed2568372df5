/*
 * Runs the drag-to-reorder of one section's cards on top of ReorderDrag, which tracks the phase,
 * the hovered slot and the drop generation. changed starts a drag on a grip's first movement and
 * then follows the pointer. ended turns the release into the order to save. settle clears
 * everything once the drop of its generation has played out. While a drag or its settling is under
 * way, order_ (the rows the drag began with) and dropped_ (those rows after the move) stand in for
 * the model's rows.
 */
#include "TelvaneCore/Tray/CardDrag.h"

#include <algorithm>

#include "TelvaneCore/Tray/CardDragOrder.h"

namespace telvane {

namespace {

// Keys are listed in row order, so ReorderDrag sees the same indices as order_ and the stack built
// from it.
std::vector<std::string> keysOf(const std::vector<ChannelStatus>& rows) {
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    for (const auto& row : rows) keys.push_back(CardDragOrder::cardKey(row));
    return keys;
}

// The row at `from` taken out and put back so that it stands at `to`.
std::vector<ChannelStatus> moved(std::vector<ChannelStatus> rows, long from, long to) {
    // std::rotate shifts the rows between the two slots by one place. Example: A B C D, from 1 to
    // 3, rotates B C D into C D B, giving A C D B. From 3 to 1 gives A D B C. Equal indices leave
    // the rows as they are. Both indices must lie within rows.
    const auto at = [&](long i) { return rows.begin() + i; };
    if (from < to) std::rotate(at(from), at(from + 1), at(to + 1));
    if (to < from) std::rotate(at(to), at(from), at(from + 1));
    return rows;
}

}  // namespace

bool CardDrag::accepts(const ChannelGroup& group) {
    return group.mode == GroupMode::liveStreams && !group.isIdleBucket();
}

ReorderStack CardDrag::stack(const std::vector<ChannelStatus>& rows, const TrayGeometry& geometry) {
    // Heights start empty and are filled below, one per row in order; the gap comes from the
    // geometry.
    ReorderStack out{{}, geometry.cardGap};
    out.heights.reserve(rows.size());
    for (const auto& row : rows) out.heights.push_back(geometry.cardHeight(row));
    return out;
}

const std::vector<ChannelStatus>& CardDrag::shownRows(const std::vector<ChannelStatus>& sectionRows) const {
    // Returns a reference to either order_ or the caller's vector, so the result stays valid only
    // as long as that source does.
    return drag_.isActive() ? order_ : sectionRows;
}

ReorderDrag::Redraw CardDrag::changed(const MenuSection& section, const std::string& key, double translation,
                                      const TrayGeometry& geometry) {
    auto redraw = ReorderDrag::Redraw::animated;
    if (!accepts(section.group)) return redraw;
    // A new drag starts when no card is being dragged or a different card's grip moved. Later
    // calls for the same key only follow the pointer.
    if (drag_.phase() != ReorderDrag::Phase::dragging || drag_.draggingId() != key) {
        // A drag that begins while the last drop settles starts from the
        // cards as they stand on screen; the model may not have them yet.
        if (drag_.phase() == ReorderDrag::Phase::settling) redraw = ReorderDrag::Redraw::instant;
        order_ = redraw == ReorderDrag::Redraw::instant ? dropped_ : section.rows;
        drag_.begin(keysOf(order_), key);
    }
    // The hover is changed only when follow yields a target for the current stack and translation.
    if (const auto target = drag_.follow(stack(order_, geometry), translation)) drag_.setHover(*target);
    return redraw;
}

std::optional<ReorderDrop> CardDrag::ended(const MenuSection& section, Date scheduleClock,
                                           const TrayGeometry& geometry) {
    // A release while the last drop settles is ignored; that drop already returned its order.
    if (drag_.phase() == ReorderDrag::Phase::settling) return std::nullopt;
    // A refused group, or a drop with no move, clears all state. Nothing is then saved, and the
    // next grip movement starts afresh.
    const auto move = accepts(section.group) ? drag_.drop(stack(order_, geometry)) : std::nullopt;
    if (!move) {
        clear();
        return std::nullopt;
    }
    // dropped_ keeps the moved rows so that a drag begun during settling starts from them (see
    // changed).
    dropped_ = moved(order_, move->from, move->to);
    // Saved even when the card went back to its own slot.
    return ReorderDrop{CardDragOrder::saved(keysOf(dropped_), *drag_.draggingId(), order_, scheduleClock),
                       drag_.generation()};
}

bool CardDrag::settle(int generation) {
    // When ReorderDrag refuses this generation, the state is left as it is and false is returned.
    if (!drag_.settle(generation)) return false;
    clear();
    return true;
}

void CardDrag::clear() {
    drag_.clear();
    order_.clear();
    dropped_.clear();
}

}  // namespace telvane
