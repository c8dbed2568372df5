#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <vector>

namespace telvane {

// Keeps the rows of a keyed list (the panel's sections, a section's cards)
// the same rows across model updates: instead of a reset, the list model
// performs the removals, moves and insertions that turn the old keys into
// the new ones, so a row that keeps its key keeps its view and animations.
namespace KeyedListBuilder {

struct Step {
    enum class Kind { remove, insert, move };

    Kind kind = Kind::remove;
    // remove: the first row taken out; insert: the first row put in, which
    // is also its index in the new list; move: the row's index before.
    std::size_t row = 0;
    std::size_t count = 1;  // rows in the run; always 1 for a move
    std::size_t to = 0;     // move: the row's index after

    // A list model counts a move's destination before the row is taken out.
    std::size_t destinationChild() const { return to > row ? to + 1 : to; }

    bool operator==(const Step&) const = default;
};

// From the index in the new list each old row stays as (none: removed) and
// the new list's length: the removals (from the end backwards), then the
// fewest single-row moves, then the insertions (from the front). Applied in
// order with `apply`, they turn the old rows into the new ones.
std::vector<Step> steps(const std::vector<std::optional<std::size_t>>& targets, std::size_t newCount);

// Keys are expected to be unique. A repeated key is not refused: its n-th
// occurrence in the old list stays as its n-th in the new one, so the steps
// still give the new list.
template <class Key, class Hash = std::hash<Key>>
std::vector<Step> steps(const std::vector<Key>& before, const std::vector<Key>& after) {
    struct Slots {
        std::vector<std::size_t> at;
        std::size_t next = 0;
    };
    std::unordered_map<Key, Slots, Hash> positions;
    for (std::size_t i = 0; i < after.size(); ++i) positions[after[i]].at.push_back(i);
    std::vector<std::optional<std::size_t>> targets;
    targets.reserve(before.size());
    for (const auto& key : before) {
        const auto found = positions.find(key);
        if (found == positions.end() || found->second.next == found->second.at.size()) {
            targets.push_back(std::nullopt);
        } else {
            targets.push_back(found->second.at[found->second.next++]);
        }
    }
    return steps(targets, after.size());
}

// Performs one step on a copy of the rows; `after` supplies inserted rows.
template <class Row>
void apply(std::vector<Row>& rows, const Step& step, const std::vector<Row>& after) {
    const auto at = [](auto& list, std::size_t i) { return std::next(list.begin(), static_cast<std::ptrdiff_t>(i)); };
    switch (step.kind) {
        case Step::Kind::remove: rows.erase(at(rows, step.row), at(rows, step.row + step.count)); break;
        case Step::Kind::insert:
            rows.insert(at(rows, step.row), at(after, step.row), at(after, step.row + step.count));
            break;
        case Step::Kind::move: {
            Row moving = std::move(rows[step.row]);
            rows.erase(at(rows, step.row));
            rows.insert(at(rows, step.to), std::move(moving));
            break;
        }
    }
}

}  // namespace KeyedListBuilder

}  // namespace telvane
