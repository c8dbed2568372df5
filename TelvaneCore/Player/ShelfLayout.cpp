/*
 * Turns plugin items into the shelf's pills and gives the fixed sizes for each size class. pills
 * walks the pill kinds in allCases order and gathers each kind's non-empty items from its own
 * plugin, so item order does not matter. The sample functions run the settings' builders and group
 * their output the same way, with the chat column treated as hidden.
 */
#include "TelvaneCore/Player/ShelfLayout.h"

namespace telvane::ShelfLayout {

using PipShelf::SizeClass;

// Values follow Metrics' field order. Tiny has a smaller pill, padding and font, and full screen
// has a larger font and a strip inset of 16. An out-of-range size gets regular's numbers.
Metrics metrics(SizeClass size) {
    switch (size) {
        case SizeClass::tiny: return {20, 8, 6, 10, 6, 11, 2, 1, 0};
        case SizeClass::regular: return {24, 10, 6, 11, 6, 11, 2, 1, 0};
        case SizeClass::fullScreen: return {24, 10, 6, 12, 6, 11, 2, 1, 16};
    }
    return {24, 10, 6, 11, 6, 11, 2, 1, 0};
}

std::vector<ShelfPill> pills(const std::vector<PipShelfItem>& items, SizeClass size, bool columnShowing) {
    std::vector<ShelfPill> out;
    for (const ShelfPill::Kind kind : allCases<ShelfPill::Kind>()) {
        // The ticker is dropped only when both hold: the window is full screen and the column
        // shows.
        if (kind == ShelfPill::Kind::ticker && columnShowing && size == SizeClass::fullScreen) continue;
        ShelfPill pill{kind, {}};
        for (const auto& item : items) {
            if (item.plugin == ShelfPill::plugin(kind) && !item.isEmpty()) pill.items.push_back(item);
        }
        // A kind with no non-empty items gets no pill at all.
        if (!pill.items.empty()) out.push_back(std::move(pill));
    }
    return out;
}

std::vector<ShelfPill> samplePills(SizeClass size, const SampleBuilders& builders) {
    std::vector<PipShelfItem> items;
    for (const auto* builder : {&builders.stats, &builders.ticker, &builders.clock}) {
        // An empty builder is skipped, so its kind simply has no sample pill.
        if (!*builder) continue;
        auto built = (*builder)(size);
        items.insert(items.end(), built.begin(), built.end());
    }
    return pills(items, size, false);
}

std::optional<ShelfPill> samplePill(ShelfPill::Kind kind, SizeClass size, const SampleBuilders& builders) {
    // All sample pills are built and the first one of the kind is returned. Nothing is returned
    // when that kind had no items, for example when its builder is empty.
    for (auto& pill : samplePills(size, builders)) {
        if (pill.kind == kind) return pill;
    }
    return std::nullopt;
}

}  // namespace telvane::ShelfLayout
