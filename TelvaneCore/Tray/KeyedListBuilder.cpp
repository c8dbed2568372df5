#include "TelvaneCore/Tray/KeyedListBuilder.h"

#include <algorithm>

namespace telvane::KeyedListBuilder {

namespace {

// Marks a longest increasing run of `values` (distinct), the rows that can
// stay where they are while the others move around them.
std::vector<bool> longestIncreasing(const std::vector<std::size_t>& values) {
    std::vector<std::size_t> tails;  // positions in `values` ending a run of each length
    std::vector<std::size_t> previous(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto slot = std::lower_bound(tails.begin(), tails.end(), values[i],
                                           [&](std::size_t at, std::size_t v) { return values[at] < v; });
        if (slot != tails.begin()) previous[i] = *std::prev(slot);
        if (slot == tails.end()) {
            tails.push_back(i);
        } else {
            *slot = i;
        }
    }
    std::vector<bool> keep(values.size(), false);
    if (tails.empty()) return keep;
    std::size_t i = tails.back();
    for (std::size_t left = tails.size(); left > 0; --left) {
        keep[i] = true;
        i = previous[i];
    }
    return keep;
}

std::size_t indexOf(const std::vector<std::size_t>& list, std::size_t value) {
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), value) - list.begin());
}

}  // namespace

std::vector<Step> steps(const std::vector<std::optional<std::size_t>>& targets, std::size_t newCount) {
    std::vector<Step> out;
    // A target out of range or taken twice cannot stay; it goes like an unmatched row.
    std::vector<bool> matched(newCount, false);
    std::vector<bool> stays(targets.size(), false);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const auto& t = targets[i];
        if (t && *t < newCount && !matched[*t]) stays[i] = matched[*t] = true;
    }

    // Runs of leaving rows, from the end so earlier indices hold.
    for (std::size_t end = targets.size(); end > 0;) {
        if (stays[end - 1]) {
            --end;
            continue;
        }
        std::size_t first = end - 1;
        while (first > 0 && !stays[first - 1]) --first;
        out.push_back({Step::Kind::remove, first, end - first, 0});
        end = first;
    }

    std::vector<std::size_t> current;  // new-list index of each remaining row, in list order
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (stays[i]) current.push_back(*targets[i]);
    }
    const std::vector<bool> keep = longestIncreasing(current);
    std::vector<std::size_t> settled;
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (keep[i]) settled.push_back(current[i]);
    }
    std::vector<std::size_t> order = current;
    std::sort(order.begin(), order.end());
    // In new-list order each moving row goes right behind the row before it
    // there, which has already found its place.
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        const std::size_t value = order[rank];
        if (std::binary_search(settled.begin(), settled.end(), value)) continue;
        const std::size_t from = indexOf(current, value);
        std::size_t to = 0;
        if (rank > 0) {
            const std::size_t before = indexOf(current, order[rank - 1]);
            to = from < before ? before : before + 1;
        }
        settled.insert(std::upper_bound(settled.begin(), settled.end(), value), value);
        if (to == from) continue;
        current.erase(current.begin() + static_cast<std::ptrdiff_t>(from));
        current.insert(current.begin() + static_cast<std::ptrdiff_t>(to), value);
        out.push_back({Step::Kind::move, from, 1, to});
    }

    // Runs of new rows, from the front: everything before each run is in place.
    for (std::size_t first = 0; first < newCount;) {
        if (matched[first]) {
            ++first;
            continue;
        }
        std::size_t end = first + 1;
        while (end < newCount && !matched[end]) ++end;
        out.push_back({Step::Kind::insert, first, end - first, 0});
        first = end;
    }
    return out;
}

}  // namespace telvane::KeyedListBuilder
