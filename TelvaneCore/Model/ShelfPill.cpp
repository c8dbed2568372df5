/*
 * Derives what a shelf pill shows from its plugin's items. Their runs are concatenated and their
 * texts joined with spaces. The first live dot, ring and emphasis are found in item order.
 */
#include "TelvaneCore/Model/ShelfPill.h"

namespace telvane {

std::vector<PipShelfItem::Run> ShelfPill::runs() const {
    std::vector<PipShelfItem::Run> out;
    // All items' runs follow one another, with no separator run between items.
    for (const auto& item : items) out.insert(out.end(), item.runs.begin(), item.runs.end());
    return out;
}

std::string ShelfPill::text() const {
    std::string out;
    for (const auto& item : items) {
        const std::string t = item.text();
        if (t.empty()) continue;
        // A space goes only between non-empty texts, so "a", "" and "b" give "a b".
        if (!out.empty()) out += ' ';
        out += t;
    }
    return out;
}

bool ShelfPill::liveDot() const {
    for (const auto& item : items) {
        if (item.mark && item.mark->kind == PipShelfItem::Mark::Kind::liveDot) return true;
    }
    return false;
}

std::optional<double> ShelfPill::ring() const {
    for (const auto& item : items) {
        // Rings on later items are ignored.
        if (item.mark && item.mark->kind == PipShelfItem::Mark::Kind::ring) return item.mark->fraction;
    }
    return std::nullopt;
}

ShelfPill::Emphasis ShelfPill::emphasis() const {
    for (const auto& item : items) {
        if (item.emphasis != Emphasis::normal) return item.emphasis;
    }
    return Emphasis::normal;
}

}  // namespace telvane
