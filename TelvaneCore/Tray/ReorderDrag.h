#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Tray/ReorderStack.h"

namespace telvane {

// What a drop hands the model, and the generation its settle step must bring
// back after TrayDragMotion::settleSeconds.
struct ReorderDrop {
    std::vector<std::string> order;
    int generation = 0;

    bool operator==(const ReorderDrop&) const = default;
};

// The scheme card and group drags share: one item of a list follows the
// pointer, the items between its slot and the hover slot step aside by one
// pitch, and after the drop the item springs into its slot until a settle
// step clears the drag. Items are named by key (card key or group id).
class ReorderDrag {
public:
    enum class Phase { idle, dragging, settling };

    // How the view draws the change an event made. A settle, or a drag begun
    // while a drop settles, changes the list's order and its offsets at once;
    // sprung, the items would jump and then glide back.
    enum class Redraw { animated, instant };

    struct Move {
        long from = 0;
        long to = 0;
    };

    Phase phase() const { return phase_; }
    // Dragging or settling: the panel's clock holds still meanwhile.
    bool isActive() const { return phase_ != Phase::idle; }
    const std::optional<std::string>& draggingId() const { return draggingId_; }
    double dragOffset() const { return dragOffset_; }
    std::optional<long> hoverIndex() const { return hoverIndex_; }
    int generation() const { return generation_; }
    // The keys of the list as it stood when the drag began.
    const std::vector<std::string>& keys() const { return keys_; }
    // The dragged item's position in keys(); none when idle or not listed.
    std::optional<long> draggedIndex() const;

    // A new drag, with a new generation: a settle step still pending for an
    // earlier drop will find it changed and do nothing.
    void begin(std::vector<std::string> keys, std::string id);
    // The pointer moved by `translation`: the dragged item follows, held
    // inside the list. Returns the slot the stack points at (the caller may
    // hold it further before setHover); none when the item is not listed.
    std::optional<long> follow(const ReorderStack& stack, double translation);
    void setHover(long slot) { hoverIndex_ = slot; }
    // The release: the item travels from where it was taken to the hover
    // slot. None, and nothing changed, when the item is not listed.
    std::optional<Move> drop(const ReorderStack& stack);
    // Clears when `generation` is still the current one; true when it did
    // (to be drawn instant).
    bool settle(int generation);
    void clear();

    // The vertical offset of the item at `index` with `key`.
    double offset(long index, std::string_view key) const;
    // Whether a change of that item's offset animates with the reorder spring
    // (reduce motion aside): the dragged item follows the pointer directly
    // and springs only into its slot after the drop.
    bool springs(std::string_view key) const;

private:
    Phase phase_ = Phase::idle;
    std::vector<std::string> keys_;
    std::optional<std::string> draggingId_;
    double dragOffset_ = 0;
    std::optional<long> hoverIndex_;
    int generation_ = 0;
    ReorderStack stack_;
};

}  // namespace telvane
