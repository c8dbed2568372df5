/*
 * Carries one drag through begin, follow, setHover, drop and settle. Offsets for every item are
 * computed from the ReorderStack that follow or drop last stored.
 */
#include "TelvaneCore/Tray/ReorderDrag.h"

#include <algorithm>

namespace telvane {

std::optional<long> ReorderDrag::draggedIndex() const {
    if (!draggingId_) return std::nullopt;
    // Looked up by key in the keys captured at begin. An id not among them gives none, and every
    // caller then returns early.
    const auto it = std::find(keys_.begin(), keys_.end(), *draggingId_);
    if (it == keys_.end()) return std::nullopt;
    return static_cast<long>(it - keys_.begin());
}

void ReorderDrag::begin(std::vector<std::string> keys, std::string id) {
    // Raised first, so a settle still pending from an earlier drop fails its generation check.
    ++generation_;
    phase_ = Phase::dragging;
    keys_ = std::move(keys);
    draggingId_ = std::move(id);
    dragOffset_ = 0;
    hoverIndex_ = draggedIndex();
}

std::optional<long> ReorderDrag::follow(const ReorderStack& stack, double translation) {
    const auto i = draggedIndex();
    if (!i) return std::nullopt;
    stack_ = stack;
    dragOffset_ = stack_.clampedOffset(translation, *i);
    // The last hover slot, or the item's own slot before any, is passed as current so the
    // threshold leans toward keeping it.
    return stack_.targetIndex(*i, dragOffset_, hoverIndex_.value_or(*i));
}

std::optional<ReorderDrag::Move> ReorderDrag::drop(const ReorderStack& stack) {
    const auto i = draggedIndex();
    if (!i) return std::nullopt;
    stack_ = stack;
    const long to = hoverIndex_.value_or(*i);
    // The offset becomes the whole distance to the target slot, so the item springs there while
    // settling.
    dragOffset_ = stack_.travel(*i, to);
    phase_ = Phase::settling;
    return Move{*i, to};
}

bool ReorderDrag::settle(int generation) {
    if (generation != generation_ || !isActive()) return false;
    clear();
    return true;
}

void ReorderDrag::clear() {
    phase_ = Phase::idle;
    draggingId_.reset();
    dragOffset_ = 0;
    hoverIndex_.reset();
}

double ReorderDrag::offset(long index, std::string_view key) const {
    const auto i = draggedIndex();
    if (!i) return 0;
    if (key == *draggingId_) return dragOffset_;
    return stack_.offset(index, *i, hoverIndex_.value_or(*i));
}

// Every other item always springs; the dragged one springs only once dropped.
bool ReorderDrag::springs(std::string_view key) const { return draggingId_ != key || phase_ == Phase::settling; }

}  // namespace telvane
