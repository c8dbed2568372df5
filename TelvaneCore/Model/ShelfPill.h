#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/PipShelfItem.h"

namespace telvane {

// One pill of the shelf: the items of one plugin, shown together.
struct ShelfPill {
    enum class Kind { stats, ticker, clock };
    using Emphasis = ShelfPillEmphasis;

    Kind kind = Kind::stats;
    std::vector<PipShelfItem> items;

    static constexpr PluginID plugin(Kind kind) {
        switch (kind) {
            case Kind::stats: return PluginID::stats;
            case Kind::ticker: return PluginID::chat;
            case Kind::clock: return PluginID::clock;
        }
        return PluginID::stats;
    }
    static constexpr Kind kindOf(PluginID plugin) {
        switch (plugin) {
            case PluginID::stats: return Kind::stats;
            case PluginID::chat: return Kind::ticker;
            case PluginID::clock: return Kind::clock;
        }
        return Kind::stats;
    }

    std::vector<PipShelfItem::Run> runs() const;
    // The items' texts, empty ones left out, joined by one space.
    std::string text() const;
    bool liveDot() const;
    // The first ring's fraction.
    std::optional<double> ring() const;
    // The first emphasis that is not `normal`.
    Emphasis emphasis() const;

    bool operator==(const ShelfPill&) const = default;
};

template <>
struct EnumText<ShelfPill::Kind> {
    static constexpr std::array<std::pair<ShelfPill::Kind, std::string_view>, 3> names{{
        {ShelfPill::Kind::stats, "stats"},
        {ShelfPill::Kind::ticker, "ticker"},
        {ShelfPill::Kind::clock, "clock"},
    }};
};

}  // namespace telvane
